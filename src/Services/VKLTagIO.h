#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

// Reading and writing the tag names of files, for the tag editors. A narrow seam so that the
// editors' rules can be checked against files that fail to read or to write.
class VKLTagIO {
public:
    virtual ~VKLTagIO() = default;

    // The file's tag names, empty for a file without tags; absent when they cannot be read,
    // after an alert when `alertOnFailure` asks for one.
    virtual std::optional<QStringList> readTags(const QUrl& url, bool alertOnFailure) = 0;
    // Replaces the file's tag names; on failure an alert and false.
    virtual bool writeTags(const QUrl& url, const QStringList& names) = 0;
};

// The files' own tags, through the tag writing helpers (Core/TagWriting.h).
class VKLFileTagIO : public VKLTagIO {
public:
    std::optional<QStringList> readTags(const QUrl& url, bool alertOnFailure) override;
    bool writeTags(const QUrl& url, const QStringList& names) override;

    static VKLFileTagIO& shared();
};
