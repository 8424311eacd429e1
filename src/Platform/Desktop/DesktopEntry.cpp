#include "DesktopEntry.h"

#include "ExecCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

const QString mainGroup = QStringLiteral("Desktop Entry");

bool isExecutableProgram(const QString& program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& data, const QString& filePath,
                                                const QString& id, const QString& locale)
{
    const XdgKeyFile file = XdgKeyFile::parse(data);
    if (!file.hasGroup(mainGroup))
        return std::nullopt;

    DesktopEntry entry;
    entry.id = id;
    entry.filePath = filePath;
    entry.type = file.string(mainGroup, QStringLiteral("Type"));
    entry.name = file.localeString(mainGroup, QStringLiteral("Name"), locale);
    entry.genericName = file.localeString(mainGroup, QStringLiteral("GenericName"), locale);
    entry.comment = file.localeString(mainGroup, QStringLiteral("Comment"), locale);
    entry.icon = file.localeString(mainGroup, QStringLiteral("Icon"), locale);
    entry.exec = file.string(mainGroup, QStringLiteral("Exec"));
    entry.tryExec = file.string(mainGroup, QStringLiteral("TryExec"));
    entry.workingDirectory = file.string(mainGroup, QStringLiteral("Path"));
    entry.terminal = file.boolean(mainGroup, QStringLiteral("Terminal"));
    entry.noDisplay = file.boolean(mainGroup, QStringLiteral("NoDisplay"));
    entry.hidden = file.boolean(mainGroup, QStringLiteral("Hidden"));
    entry.mimeTypes = file.stringList(mainGroup, QStringLiteral("MimeType"));
    entry.categories = file.stringList(mainGroup, QStringLiteral("Categories"));

    for (const QString& actionId : file.stringList(mainGroup, QStringLiteral("Actions"))) {
        const QString group = QStringLiteral("Desktop Action ") + actionId;
        if (!file.hasGroup(group))
            continue;
        entry.actions.push_back({actionId, file.localeString(group, QStringLiteral("Name"), locale),
                                 file.localeString(group, QStringLiteral("Icon"), locale),
                                 file.string(group, QStringLiteral("Exec"))});
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString& filePath, const QString& id,
                                               const QString& locale)
{
    const auto data = XdgKeyFile::read(filePath);
    if (!data)
        return std::nullopt;
    return parse(*data, filePath, id, locale);
}

bool DesktopEntry::isApplication() const
{
    return type == QLatin1String("Application");
}

bool DesktopEntry::isLaunchable() const
{
    if (!isApplication() || hidden || exec.trimmed().isEmpty())
        return false;
    return tryExec.isEmpty() || isExecutableProgram(tryExec);
}

QString DesktopEntry::executable() const
{
    const auto command = ExecCommand::parse(exec);
    return command ? command->program() : QString();
}

std::optional<DesktopAction> DesktopEntry::action(const QString& actionId) const
{
    for (const DesktopAction& a : actions) {
        if (a.id == actionId)
            return a;
    }
    return std::nullopt;
}

} // namespace platform
