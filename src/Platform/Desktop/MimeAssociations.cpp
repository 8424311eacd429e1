#include "MimeAssociations.h"

#include "DesktopKeyFile.h"
#include "XdgKeyFile.h"

#include <QMimeDatabase>
#include <QSet>

namespace platform {

namespace {

QString canonicalType(const QMimeDatabase& db, const QString& name)
{
    const QMimeType type = db.mimeTypeForName(name);
    return type.isValid() ? type.name() : name;
}

// The lists of one group, keyed by MIME type; an alias counts as the type it stands for.
QHash<QString, QStringList> readGroup(const DesktopKeyFile& file, const char* group,
                                      const QMimeDatabase& db)
{
    QHash<QString, QStringList> result;
    for (const QString& key : file.keys(group))
        result[canonicalType(db, key)].append(file.stringList(group, key.toUtf8().constData()));
    return result;
}

} // namespace

MimeAssociations::MimeAssociations(DesktopEntryIndex index, const QStringList& configFolders,
                                   const QStringList& desktops)
    : MimeAssociations(std::make_shared<const DesktopEntryIndex>(std::move(index)), configFolders,
                       desktops)
{}

MimeAssociations::MimeAssociations(std::shared_ptr<const DesktopEntryIndex> index,
                                   const QStringList& configFolders, const QStringList& desktops)
    : m_index(std::move(index))
{
    auto readFolder = [&](const QString& folder, int folderIndex) {
        for (const QString& desktop : desktops)
            read(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"),
                 folderIndex);
        read(folder + QStringLiteral("/mimeapps.list"), folderIndex);
    };
    for (const QString& folder : configFolders)
        readFolder(folder, -1);
    for (int i = 0; i < m_index->folders().size(); ++i)
        readFolder(m_index->folders()[i], i);
}

std::shared_ptr<const MimeAssociations>
MimeAssociations::overIndex(std::shared_ptr<const DesktopEntryIndex> index) const
{
    auto copy = std::make_shared<MimeAssociations>(*this);
    copy->m_index = std::move(index);
    return copy;
}

void MimeAssociations::read(const QString& path, int folder)
{
    // Read as gio reads it: a list GLib's key-file reader refuses (one damaged line is enough)
    // gives nothing, so no default is taken from it that the rest of the desktop ignores.
    const auto data = XdgKeyFile::read(path);
    const auto file = data ? DesktopKeyFile::parse(*data, {}) : std::nullopt;
    if (!file)
        return;
    const QMimeDatabase db;
    m_lists.push_back({folder, readGroup(*file, "Default Applications", db),
                       readGroup(*file, "Added Associations", db),
                       readGroup(*file, "Removed Associations", db)});
    auto invert = [](const QHash<QString, QStringList>& byType, QHash<QString, QStringList>& byId) {
        for (auto it = byType.constBegin(); it != byType.constEnd(); ++it) {
            for (const QString& id : it.value()) {
                QStringList& types = byId[id];
                if (!types.contains(it.key())) {
                    types.append(it.key());
                    types.sort();
                }
            }
        }
    };
    invert(m_lists.back().added, m_addedById);
    invert(m_lists.back().removed, m_removedById);
}

QStringList MimeAssociations::typeChain(const QString& mimeType) const
{
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(mimeType);
    if (!type.isValid())
        return {mimeType};
    // Every type is a kind of application/octet-stream; counting that would let a hex editor
    // set as default for raw data take over every type without a default of its own.
    QStringList chain{type.name()};
    for (const QString& ancestor : type.allAncestors()) {
        if (ancestor != QLatin1String("application/octet-stream"))
            chain.append(ancestor);
    }
    return chain;
}

QStringList MimeAssociations::typesAddedFor(const QString& id) const
{
    return m_addedById.value(id);
}

QStringList MimeAssociations::typesRemovedFor(const QString& id) const
{
    return m_removedById.value(id);
}

std::optional<QString> MimeAssociations::explicitDefault(const QString& type) const
{
    for (const ListFile& list : m_lists) {
        for (const QString& id : list.defaults.value(type)) {
            if (m_index->contains(id))
                return id;
        }
    }
    return std::nullopt;
}

QStringList MimeAssociations::associated(const QString& type) const
{
    // Names under which an entry may list the type.
    QSet<QString> names{type};
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    for (const QString& alias : mime.aliases())
        names.insert(alias);

    QStringList ids;
    QSet<QString> removed;
    auto consider = [&](const QString& id) {
        if (!removed.contains(id) && !ids.contains(id) && m_index->contains(id))
            ids.append(id);
    };
    // A list changes what lies below it: the lists of the configuration folders come first,
    // then each applications folder with its lists before its entries.
    auto applyLists = [&](int folder) {
        for (const ListFile& list : m_lists) {
            if (list.folder != folder)
                continue;
            for (const QString& id : list.added.value(type))
                consider(id);
            for (const QString& id : list.removed.value(type))
                removed.insert(id);
        }
    };
    applyLists(-1);
    for (int folder = 0; folder < m_index->folders().size(); ++folder) {
        applyLists(folder);
        for (const DesktopEntry& entry : m_index->applications()) {
            if (m_index->folderIndex(entry.id) != folder)
                continue;
            for (const QString& listed : entry.mimeTypes) {
                if (names.contains(listed)) {
                    consider(entry.id);
                    break;
                }
            }
        }
    }
    return ids;
}

std::vector<DesktopEntry> MimeAssociations::entries(const QStringList& ids) const
{
    std::vector<DesktopEntry> result;
    for (const QString& id : ids) {
        if (auto entry = m_index->application(id))
            result.push_back(std::move(*entry));
    }
    return result;
}

std::optional<DesktopEntry> MimeAssociations::defaultApplication(const QString& mimeType) const
{
    // The exact type is looked up fully (its defaults, then its added associations and the
    // applications installed for it) before the types it is a kind of.
    for (const QString& type : typeChain(mimeType)) {
        if (const auto id = explicitDefault(type))
            return m_index->application(*id);
        const QStringList ids = associated(type);
        if (!ids.isEmpty())
            return m_index->application(ids.first());
    }
    return std::nullopt;
}

std::vector<DesktopEntry> MimeAssociations::applicationsForMimeType(const QString& mimeType) const
{
    QStringList ids;
    if (const auto preferred = defaultApplication(mimeType))
        ids.append(preferred->id);
    for (const QString& type : typeChain(mimeType)) {
        for (const QString& id : associated(type)) {
            if (!ids.contains(id))
                ids.append(id);
        }
    }
    return entries(ids);
}

std::optional<DesktopEntry> MimeAssociations::defaultApplicationForFile(const QString& path) const
{
    return defaultApplication(QMimeDatabase().mimeTypeForFile(path).name());
}

std::vector<DesktopEntry> MimeAssociations::applicationsForFile(const QString& path) const
{
    return applicationsForMimeType(QMimeDatabase().mimeTypeForFile(path).name());
}

} // namespace platform
