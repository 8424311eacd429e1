/*
 * Builds index records from parsed desktop entries. isLaunchable() tells whether an entry may have
 * a record; record() then copies its fields, merges the association lists into its types and turns
 * each action whose command takes files into a service. record() does not check launchability
 * itself, so the caller has to ask first. The only state that changes between calls is the memory
 * of program lookups, filled from const methods without a lock.
 */
#include "VKLDesktopEntryReader.h"

#include "Extension/PathString.h"
#include "Platform/Desktop/ExecCommand.h"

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
    // Without a field code nothing is handed over: most actions need no parsing.
    if (!exec.contains(QLatin1Char('%')))
        return false;
    const auto command = platform::ExecCommand::parse(exec);
    return command && command->takesFiles();
}

// The entry's types with the association lists' changes for its ID.
QStringList adjustedTypes(const QStringList& declared, const QStringList& added,
                          const QStringList& removed)
{
    QStringList types;
    types.reserve(declared.size() + added.size());
    // A handful of types: compared in place rather than through a set.
    for (const QStringList* list : {&declared, &added}) {
        // Declared types come first and keep their order; a repeat is dropped, so [a, b] with [b,
        // c] added gives [a, b, c].
        for (const QString& type : *list) {
            if (!types.contains(type))
                types.append(type);
        }
    }
    if (removed.isEmpty())
        return types;
    // The lists name types by their canonical names; an entry may use an alias.
    const QMimeDatabase db;
    // Removal comes last, so it also takes out a type that was just added: removing a from [a, b,
    // c] leaves [b, c].
    types.removeIf([&](const QString& type) {
        return removed.contains(type) || removed.contains(db.mimeTypeForName(type).name());
    });
    return types;
}

} // namespace

VKLDesktopEntryReader::VKLDesktopEntryReader(QStringList desktops)
    : m_desktops(std::move(desktops))
{}

VKLAppIndexData VKLDesktopEntryReader::record(const platform::DesktopEntry& entry,
                                              qint64 modifiedSeconds, const QStringList& added,
                                              const QStringList& removed) const
{
    VKLAppIndexData app;
    app.path = entry.filePath;
    app.filename = lastPathComponent(entry.filePath);
    app.name = entry.untranslatedName;
    // localName stays unset when the translated name does not differ.
    if (entry.name != entry.untranslatedName)
        app.localName = entry.name;
    app.identifier = entry.id;
    app.exec = entry.exec;
    app.icon = unlessEmpty(entry.icon);
    app.utis = adjustedTypes(entry.mimeTypes, added, removed);
    app.categories = entry.categories;
    app.metaModifiedTime = modifiedSeconds;
    app.shown = entry.isShownIn(m_desktops);
    for (const platform::DesktopAction& action : entry.actions) {
        if (!takesFiles(action.exec))
            continue;
        VKLAppIndexServiceItem service;
        service.id = entry.id + QLatin1Char('/') + action.id;
        service.localName = unlessEmpty(action.name);
        // The types as the entry declares them; the association changes go into utis only.
        service.sendFileTypes = entry.mimeTypes;
        service.sendTypes = {VKLAppIndexServiceItem::fileListType()};
        app.services.push_back(std::move(service));
    }
    return app;
}

bool VKLDesktopEntryReader::isLaunchable(const platform::DesktopEntry& entry) const
{
    // As DesktopEntry::isLaunchable, with each TryExec program searched for once.
    if (!entry.isApplication() || entry.hidden || entry.exec.trimmed().isEmpty())
        return false;
    return entry.tryExec.isEmpty() || programExists(entry.tryExec);
}

// Misses are remembered as well as hits, so a program installed during this reader's life stays
// missing for it. A name with a slash is tested as a path, other names are searched for in PATH.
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
