/*
 * Turns the mount table into VKLVolume records and finds the record a path lies on. Each table
 * entry is described first, then its facts and the traits of its file system type are merged into
 * one record. The lookup takes the first match, so a list from mountedVolumes has to pass through
 * sortVolumesByRootLength before volumeForPath can pick the deepest mount point.
 */
#include "VKLVolume.h"

#include "Extension/PathString.h"
#include "Extension/StringCharacters.h"

#include <algorithm>

// The bool parameters go by position alone: two swapped arguments still compile, so a change of
// order must be made in makeVolume too.
VKLVolume::VKLVolume(std::optional<QString> uuid, QString name, QString root, qint64 totalSize,
                     qint64 availableSize, bool supportsCompression, bool supportsHardLinks,
                     bool supportsSymbolicLinks, bool supportsJournaling, bool caseSensitive,
                     bool isEncrypted, bool isJournaling, bool isRootFileSystem, bool isLocal,
                     bool isReadOnly, bool isInternal, bool isEjectable, bool isRemovable)
    : uuid(std::move(uuid))
    , name(std::move(name))
    , root(std::move(root))
    , totalSize(totalSize)
    , availableSize(availableSize)
    , supportsCompression(supportsCompression)
    , supportsHardLinks(supportsHardLinks)
    , supportsSymbolicLinks(supportsSymbolicLinks)
    , supportsJournaling(supportsJournaling)
    , caseSensitive(caseSensitive)
    , isEncrypted(isEncrypted)
    , isJournaling(isJournaling)
    , isRootFileSystem(isRootFileSystem)
    , isLocal(isLocal)
    , isReadOnly(isReadOnly)
    , isInternal(isInternal)
    , isEjectable(isEjectable)
    , isRemovable(isRemovable)
{}

namespace {

VKLVolume makeVolume(const platform::MountEntry& entry, const platform::MountFacts& facts)
{
    const QString& root = entry.mountPoint;
    // Empty for "/", because lastPathComponent drops the closing slash; without a label the name
    // then falls back to the root itself.
    const QString lastComponent = lastPathComponent(root);
    const platform::FileSystemTraits traits = platform::MountTable::traits(entry.fileSystemType);
    const bool isRoot = root == QStringLiteral("/");
    // A disk on USB that is not itself removable is therefore not internal and is ejectable, yet
    // has isRemovable false.
    const bool isInternal = traits.local && !facts.removable && !facts.onUsb;
    // The file system's label names it, as a person named it; else the folder it is mounted on.
    const QString name = facts.label               ? *facts.label
                         : lastComponent.isEmpty() ? root
                                                   : lastComponent;
    return VKLVolume(facts.uuid, name, root, facts.space.totalBytes, facts.space.availableBytes,
                     traits.compression, traits.hardLinks, traits.symbolicLinks, traits.journaling,
                     traits.caseSensitive, facts.encrypted, traits.journaling, isRoot, traits.local,
                     facts.space.readOnly, isInternal, facts.removable || facts.onUsb,
                     facts.removable);
}

} // namespace

std::vector<VKLVolume> mountedVolumes()
{
    return mountedVolumes(platform::MountTable::read(), platform::MountTable::describer());
}

std::vector<VKLVolume> mountedVolumes(const QByteArray& mountTable,
                                      const platform::MountDescriber& describe)
{
    std::vector<VKLVolume> volumes;
    for (const platform::MountEntry& entry : platform::MountTable::volumeEntries(mountTable)) {
        if (const auto facts = describe(entry))
            volumes.push_back(makeVolume(entry, *facts));
    }
    return volumes;
}

void sortVolumesByRootLength(std::vector<VKLVolume>& volumes)
{
    std::vector<std::pair<qsizetype, VKLVolume>> keyed;
    keyed.reserve(volumes.size());
    // Each root is counted once here instead of in every comparison. The volumes are moved out, so
    // the vector holds only moved-from records until it is refilled below.
    for (VKLVolume& volume : volumes)
        keyed.emplace_back(characterCount(volume.root), std::move(volume));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    volumes.clear();
    for (auto& [length, volume] : keyed)
        volumes.push_back(std::move(volume));
}

// The result points into `volumes`, so it dangles once that vector is reordered, refilled or
// destroyed.
const VKLVolume* volumeForPath(const std::vector<VKLVolume>& volumes, const QString& path,
                               VolumeLookup lookup)
{
    const QString canonicalPath = canonicalForm(path);
    for (const VKLVolume& volume : volumes) {
        const QString root = canonicalForm(volume.root);
        if (!canonicalPath.startsWith(root))
            continue;
        // The path begins with the root, so equal sizes mean equal strings.
        if (lookup == VolumeLookup::rootOrBelow && canonicalPath.size() == root.size())
            return &volume;
        // The root is tested as a folder, with "/" after it: /Volumes/Data2 does not contain
        // /Volumes/Data22/x.
        qsizetype end = root.size();
        // With root "/mnt/a" and path "/mnt/a/b", the character at 6 is "/" and `end` becomes 7.
        // The root "/" brings its own slash, so `end` stays 1.
        if (!endsWithCharacter(root, u'/')) {
            if (canonicalPath.size() <= end || canonicalPath[end] != u'/')
                continue;
            ++end;
        }
        // A slash followed by a combining mark forms one character with it and separates nothing,
        // so the match must end between two characters.
        if (isCharacterBoundary(canonicalPath, end))
            return &volume;
    }
    return nullptr;
}
