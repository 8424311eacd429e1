#include "VKLDesktopEntryReader.h"

#include "Extension/PathString.h"
#include "Platform/Desktop/ExecCommand.h"
#include "Platform/Desktop/MimeAssociations.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

std::optional<QString> unlessEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool takesFiles(const QString& exec)
{
    const auto command = platform::ExecCommand::parse(exec);
    return command && command->takesFiles();
}

} // namespace

VKLDesktopEntryReader::VKLDesktopEntryReader(const platform::MimeAssociations& associations,
                                             QStringList desktops)
    : m_associations(associations)
    , m_desktops(std::move(desktops))
{}

std::optional<VKLAppIndexData> VKLDesktopEntryReader::record(const platform::DesktopEntry& entry,
                                                             qint64 modifiedSeconds) const
{
    if (!isLaunchable(entry))
        return std::nullopt;
    VKLAppIndexData app;
    app.path = entry.filePath;
    app.filename = lastPathComponent(entry.filePath);
    app.name = entry.untranslatedName;
    if (entry.name != entry.untranslatedName)
        app.localName = entry.name;
    app.identifier = entry.id;
    app.exec = entry.exec;
    app.icon = unlessEmpty(entry.icon);
    app.utis = types(entry);
    app.metaModifiedTime = modifiedSeconds;
    app.shown = entry.isShownIn(m_desktops);
    for (const platform::DesktopAction& action : entry.actions) {
        if (!takesFiles(action.exec))
            continue;
        VKLAppIndexServiceItem service;
        service.id = entry.id + QLatin1Char('/') + action.id;
        service.localName = unlessEmpty(action.name);
        service.sendFileTypes = entry.mimeTypes;
        service.sendTypes = {VKLAppIndexServiceItem::fileListType()};
        app.services.push_back(std::move(service));
    }
    return app;
}

QStringList VKLDesktopEntryReader::types(const platform::DesktopEntry& entry) const
{
    QStringList types = entry.mimeTypes;
    types.append(m_associations.typesAddedFor(entry.id));
    types.removeDuplicates();
    const QStringList removed = m_associations.typesRemovedFor(entry.id);
    if (removed.isEmpty())
        return types;
    // The lists name types by their canonical names; an entry may use an alias.
    const QMimeDatabase db;
    types.removeIf([&](const QString& type) {
        return removed.contains(type) || removed.contains(db.mimeTypeForName(type).name());
    });
    return types;
}

bool VKLDesktopEntryReader::isLaunchable(const platform::DesktopEntry& entry) const
{
    // As DesktopEntry::isLaunchable, with each TryExec program searched for once.
    if (!entry.isApplication() || entry.hidden || entry.exec.trimmed().isEmpty())
        return false;
    return entry.tryExec.isEmpty() || programExists(entry.tryExec);
}

bool VKLDesktopEntryReader::programExists(const QString& program) const
{
    const auto known = m_programs.constFind(program);
    if (known != m_programs.constEnd())
        return *known;
    bool exists = false;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        exists = info.isFile() && info.isExecutable();
    } else {
        exists = !QStandardPaths::findExecutable(program).isEmpty();
    }
    m_programs.insert(program, exists);
    return exists;
}
