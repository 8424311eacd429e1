#include "DesktopEntry.h"

#include "ExecCommand.h"
#include "Platform/Files/FileName.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStandardPaths>
#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <sys/stat.h>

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

// Entries already read, by file: every "open" lists the applications again, but only files
// whose modification time, size or inode changed since are read and parsed again.
class EntryCache {
public:
    std::optional<std::optional<DesktopEntry>> find(const QString& key, const struct stat& facts)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_entries.constFind(key);
        if (found == m_entries.constEnd() || !found->sameFile(facts))
            return std::nullopt;
        return found->entry;
    }

    void insert(const QString& key, const struct stat& facts, std::optional<DesktopEntry> entry)
    {
        std::lock_guard lock(m_mutex);
        m_entries.insert(key, {facts.st_mtim, facts.st_size, facts.st_ino, std::move(entry)});
    }

private:
    struct Cached {
        timespec modified;
        off_t size;
        ino_t inode;
        std::optional<DesktopEntry> entry;

        bool sameFile(const struct stat& facts) const
        {
            return modified.tv_sec == facts.st_mtim.tv_sec &&
                   modified.tv_nsec == facts.st_mtim.tv_nsec && size == facts.st_size &&
                   inode == facts.st_ino;
        }
    };
    std::mutex m_mutex;
    QHash<QString, Cached> m_entries;
};

EntryCache& entryCache()
{
    static EntryCache cache;
    return cache;
}

bool isOneOf(QByteArrayView key, std::initializer_list<QByteArrayView> names)
{
    return std::find(names.begin(), names.end(), key) != names.end();
}

bool describes(QByteArrayView key)
{
    return isOneOf(key, {"GenericName", "Comment", "Categories"});
}

// The keys parse() reads; the translations of a localized key only for the locale asked for.
// Called for every line of every entry: compares views, allocates nothing.
XdgKeyFile::KeyFilter neededKeys(const QStringList& candidates, DesktopEntry::Detail detail)
{
    QList<QByteArray> suffixes;
    for (const QString& candidate : candidates)
        suffixes.append(candidate.toUtf8());
    const bool launching = detail == DesktopEntry::Detail::launching;
    return [suffixes, launching](QByteArrayView key) {
        const qsizetype bracket = key.indexOf('[');
        const QByteArrayView base = bracket < 0 ? key : key.first(bracket);
        if (launching && describes(base))
            return false;
        if (bracket < 0)
            return isOneOf(key, {"Type", "Name", "GenericName", "Comment", "Icon", "Exec",
                                 "TryExec", "Path", "Terminal", "NoDisplay", "Hidden", "MimeType",
                                 "Categories", "Actions", "OnlyShowIn", "NotShowIn"});
        if (!key.endsWith(']') || !isOneOf(base, {"Name", "GenericName", "Comment", "Icon"}))
            return false;
        const QByteArrayView suffix = key.sliced(bracket + 1, key.size() - bracket - 2);
        return std::any_of(suffixes.cbegin(), suffixes.cend(),
                           [suffix](const QByteArray& wanted) { return suffix == wanted; });
    };
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& data, const QString& filePath,
                                                const QString& id, const QString& locale,
                                                Detail detail)
{
    const QStringList candidates = localeCandidates(locale);
    const XdgKeyFile file = XdgKeyFile::parse(data, neededKeys(candidates, detail));
    if (!file.hasGroup(mainGroup))
        return std::nullopt;

    DesktopEntry entry;
    entry.id = id;
    entry.filePath = filePath;
    entry.type = file.string(mainGroup, QStringLiteral("Type"));
    entry.name = file.localeStringFor(mainGroup, QStringLiteral("Name"), candidates);
    entry.untranslatedName = file.string(mainGroup, QStringLiteral("Name"));
    if (detail == Detail::full) {
        entry.genericName =
            file.localeStringFor(mainGroup, QStringLiteral("GenericName"), candidates);
        entry.comment = file.localeStringFor(mainGroup, QStringLiteral("Comment"), candidates);
        entry.categories = file.stringList(mainGroup, QStringLiteral("Categories"));
    }
    entry.icon = file.localeStringFor(mainGroup, QStringLiteral("Icon"), candidates);
    entry.exec = file.string(mainGroup, QStringLiteral("Exec"));
    entry.tryExec = file.string(mainGroup, QStringLiteral("TryExec"));
    entry.workingDirectory = file.string(mainGroup, QStringLiteral("Path"));
    entry.terminal = file.boolean(mainGroup, QStringLiteral("Terminal"));
    entry.noDisplay = file.boolean(mainGroup, QStringLiteral("NoDisplay"));
    entry.hidden = file.boolean(mainGroup, QStringLiteral("Hidden"));
    entry.mimeTypes = file.stringList(mainGroup, QStringLiteral("MimeType"));
    entry.onlyShowIn = file.stringList(mainGroup, QStringLiteral("OnlyShowIn"));
    entry.notShowIn = file.stringList(mainGroup, QStringLiteral("NotShowIn"));

    for (const QString& actionId : file.stringList(mainGroup, QStringLiteral("Actions"))) {
        const QString group = QStringLiteral("Desktop Action ") + actionId;
        if (!file.hasGroup(group))
            continue;
        entry.actions.push_back({actionId,
                                 file.localeStringFor(group, QStringLiteral("Name"), candidates),
                                 file.localeStringFor(group, QStringLiteral("Icon"), candidates),
                                 file.string(group, QStringLiteral("Exec"))});
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString& filePath, const QString& id,
                                               const QString& locale)
{
    struct stat facts {};
    if (::stat(encodeFileName(filePath).constData(), &facts) != 0)
        return std::nullopt;
    const QString key = filePath + QChar(0) + id + QChar(0) + locale;
    if (auto cached = entryCache().find(key, facts))
        return *cached;
    const auto data = XdgKeyFile::read(filePath);
    auto entry = data ? parse(*data, filePath, id, locale) : std::nullopt;
    entryCache().insert(key, facts, entry);
    return entry;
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

bool DesktopEntry::isShownIn(const QStringList& desktops) const
{
    if (noDisplay)
        return false;
    auto names = [&desktops](const QStringList& listed) {
        for (const QString& desktop : listed) {
            if (desktops.contains(desktop.toLower()))
                return true;
        }
        return false;
    };
    if (names(notShowIn))
        return false;
    return onlyShowIn.isEmpty() || names(onlyShowIn);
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
