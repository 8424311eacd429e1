#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Reads folders for the size calculator, by descriptor and without following symbolic links
// below the measured folder. Sizes are the byte counts (st_size) of regular files; folders,
// links and special files add nothing. Safe on any thread; each call blocks on the file system.
class VKLFolderSizeWalker {
public:
    // Asked before each folder is opened, with its path; an answer other than 0 fails the open
    // with that errno. Tests use it to make unreadable folders (also as root) or to hold a walk.
    using FaultHook = std::function<int(const QString& path)>;

    struct Child {
        QByteArray name;
        bool isDirectory = false;
        bool isRegularFile = false;
        quint64 size = 0;
    };
    struct Sum {
        quint64 bytes = 0;
        quint64 items = 0; // every item below the folder, at any depth
    };

    explicit VKLFolderSizeWalker(const std::atomic<bool>& stopping, FaultHook hook = {});

    // The items directly in the folder (the folder itself may be reached through a link), with
    // their kinds and regular files' sizes; none when it cannot be listed or an item's facts
    // cannot be read.
    std::optional<std::vector<Child>> list(const QString& folder) const;
    // Everything below a child folder; none on any read error or when stopped.
    std::optional<Sum> walk(const QString& folder) const;

private:
    int openFolder(int parent, const QByteArray& name, const QString& path, bool follow) const;
    bool sumBelow(int folder, const QString& path, Sum& sum) const;

    const std::atomic<bool>& m_stopping;
    FaultHook m_hook;
};
