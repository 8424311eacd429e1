#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The kind of one selected file as the application index sees it: its MIME type and its name
// extension in lower case, either of which may be unknown. A selection is reduced to a set of
// these, so two files of the same kind count once.
struct VKLFileOpenType {
    std::optional<QString> uti; // the MIME type name
    std::optional<QString> ext;

    // The type the MIME database gives the file by its name, and its lower-case extension.
    static VKLFileOpenType forPath(const QString& path);
    // The types of the files, each once.
    static QSet<VKLFileOpenType> forPaths(const QStringList& paths);
    // Types known by name only (a menu that already has the MIME types).
    static QSet<VKLFileOpenType> forMimeTypes(const QStringList& mimeTypes);

    bool operator==(const VKLFileOpenType&) const = default;
};

size_t qHash(const VKLFileOpenType& type, size_t seed = 0);

// Whether a file of type `actual` counts as one of the type an application declares: the
// same type, a subtype by the subtype table (one level), a "major/*" wildcard, or a type it is
// a kind of in the MIME database, except the raw-data root every file is a kind of (that would
// let an entry that declares it open everything). Any thread.
bool declaredTypeMatches(const QString& declared, const QString& actual);
