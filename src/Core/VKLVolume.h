#pragma once

#include "Platform/Files/MountTable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// One mounted file system as it was when the volumes were listed. Records are never
// updated: a refresh builds new ones and replaces the whole list.
class VKLVolume {
public:
    VKLVolume(std::optional<QString> uuid, QString name, QString root, qint64 totalSize,
              qint64 availableSize, bool supportsCompression, bool supportsHardLinks,
              bool supportsSymbolicLinks, bool supportsJournaling, bool caseSensitive,
              bool isEncrypted, bool isJournaling, bool isRootFileSystem, bool isLocal,
              bool isReadOnly, bool isInternal, bool isEjectable, bool isRemovable);

    std::optional<QString> uuid;
    QString name;
    QString root; // the mount point; no trailing "/" except for "/" itself
    qint64 totalSize;
    qint64 availableSize; // free bytes when listed
    bool supportsCompression;
    bool supportsHardLinks;
    bool supportsSymbolicLinks;
    bool supportsJournaling;
    bool caseSensitive;
    bool isEncrypted;
    bool isJournaling;
    bool isRootFileSystem;
    bool isLocal;
    bool isReadOnly;
    bool isInternal;
    bool isEjectable;
    bool isRemovable;
};

// The mounted volumes in the order of the mount table. Never fails: what cannot be read is
// left out.
std::vector<VKLVolume> mountedVolumes();
// The same from a given mount table text, each entry described by `describe` (an entry it
// gives nothing for is left out).
std::vector<VKLVolume> mountedVolumes(const QByteArray& mountTable,
                                      const platform::MountDescriber& describe);

// Longest root first, counted in characters; equal lengths keep their order.
void sortVolumesByRootLength(std::vector<VKLVolume>& volumes);

enum class VolumeLookup {
    belowRoot,   // the root followed by "/" must begin the path
    rootOrBelow, // the path may also be the root itself
};

// The volume a path lies on: the first of `volumes` (sorted longest root first, so the
// deepest mount point wins) whose root contains the path, compared exactly (case counts,
// canonically equivalent forms are equal). Null when none does.
const VKLVolume* volumeForPath(const std::vector<VKLVolume>& volumes, const QString& path,
                               VolumeLookup lookup);
