/*
 * Reads desktop entry files into DesktopEntry values and answers questions about them. load()
 * compares the file's facts with a process-wide cache and, on a miss, passes the bytes to parse(),
 * which fills the fields and gathers the action groups. A mutex guards the cache during lookups
 * and insertions but is not held while a file is read or parsed. The query methods work on the
 * filled fields, except that isLaunchable() may also look for a program on disk.
 */
#include "DesktopEntry.h"

#include "DesktopKeyFile.h"
#include "ExecCommand.h"
#include "Platform/Files/FileName.h"

#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <mutex>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr const char* mainGroup = "Desktop Entry";

// The keys parse() reads, in any group: GLib is handed no other.
const QList<QByteArrayView> launchingKeys = {
    "Type",     "Name",      "Categories", "Icon",     "Exec",       "TryExec",   "Path",
    "Terminal", "NoDisplay", "Hidden",     "MimeType", "OnlyShowIn", "NotShowIn", "Actions"};
// Built from launchingKeys, so it must stay below it: these objects are initialised in the order
// of their definition. A key newly read by parse() has to join one of the two lists.
const QList<QByteArrayView> allKeys =
    launchingKeys + QList<QByteArrayView>{"GenericName", "Comment"};

// A name with a slash is tested as a path; one without is looked up in PATH.
bool isExecutableProgram(const QString& program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// What an entry whose Name GLib cannot read (missing, or no UTF-8) is called. gio still lists
// such an entry, as "Unnamed"; the file's own name tells one of them from another.
QString fallbackName(const QString& filePath, const QString& id)
{
    // "org.example.Viewer.desktop" yields "org.example.Viewer", while a bare ".desktop", or
    // neither path nor id, leaves nothing and yields "Unnamed".
    QString name = QFileInfo(filePath.isEmpty() ? id : filePath).fileName();
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name.isEmpty() ? QStringLiteral("Unnamed") : name;
}

// Entries already read, by file: every "open" lists the applications again, but only files
// whose modification time, size or inode changed since are read and parsed again.
class EntryCache {
public:
    // The outer optional tells whether the cache knows the file in its present state; the inner
    // one is the remembered result, itself absent for a file that gave no entry. A caller must
    // test the outer one first.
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

        // Size and inode catch what the time alone may miss, such as a file replaced by another
        // that carries the same modification time.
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

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& data, const QString& filePath,
                                                const QString& id, const QString& locale,
                                                Detail detail)
{
    // gio reads no entry whose first group is another one, so neither does the index.
    const QByteArray language = locale.toUtf8();
    const auto file =
        DesktopKeyFile::parse(data, language, detail == Detail::full ? allKeys : launchingKeys);
    if (!file || !file->startsWithGroup(mainGroup))
        return std::nullopt;

    DesktopEntry entry;
    entry.id = id;
    entry.filePath = filePath;
    entry.type = file->string(mainGroup, "Type");
    entry.untranslatedName = file->string(mainGroup, "Name");
    if (entry.untranslatedName.isEmpty())
        entry.untranslatedName = fallbackName(filePath, id);
    // Names fall back in steps: the localized Name, then the plain one, then the file's name, so
    // neither field is left empty.
    entry.name = file->localeString(mainGroup, "Name");
    if (entry.name.isEmpty())
        entry.name = entry.untranslatedName;
    // With Detail::launching these two stay empty, as their keys were not handed to the key file.
    if (detail == Detail::full) {
        entry.genericName = file->localeString(mainGroup, "GenericName");
        entry.comment = file->localeString(mainGroup, "Comment");
    }
    entry.categories = file->stringList(mainGroup, "Categories");
    entry.icon = file->localeString(mainGroup, "Icon");
    entry.exec = file->string(mainGroup, "Exec");
    entry.tryExec = file->string(mainGroup, "TryExec");
    entry.workingDirectory = file->string(mainGroup, "Path");
    entry.terminal = file->boolean(mainGroup, "Terminal");
    entry.noDisplay = file->boolean(mainGroup, "NoDisplay");
    entry.hidden = file->boolean(mainGroup, "Hidden");
    entry.mimeTypes = file->stringList(mainGroup, "MimeType");
    entry.onlyShowIn = file->stringList(mainGroup, "OnlyShowIn");
    entry.notShowIn = file->stringList(mainGroup, "NotShowIn");

    for (const QString& actionId : file->stringList(mainGroup, "Actions")) {
        const QByteArray group = "Desktop Action " + actionId.toUtf8();
        // When "Actions" lists "new" and "old" but there is a group for "new" alone, one action
        // results.
        if (!file->hasGroup(group.constData()))
            continue;
        const QString name = file->localeString(group.constData(), "Name");
        entry.actions.push_back({actionId, name.isEmpty() ? actionId : name,
                                 file->localeString(group.constData(), "Icon"),
                                 file->string(group.constData(), "Exec")});
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString& filePath, const QString& id,
                                               const QString& locale)
{
    struct stat facts {};
    // The facts are taken before reading. If the file changes in between, the cache holds the
    // older facts, and the next load() sees the difference and reads again.
    if (::stat(encodeFileName(filePath).constData(), &facts) != 0)
        return std::nullopt;
    // The id and the locale shape the result, so they belong to the key. The NUL between the
    // parts, which no file path contains, keeps "ab" with "c" apart from "a" with "bc".
    const QString key = filePath + QChar(0) + id + QChar(0) + locale;
    if (auto cached = entryCache().find(key, facts))
        return *cached;
    const auto data = XdgKeyFile::read(filePath);
    auto entry = data ? parse(*data, filePath, id, locale) : std::nullopt;
    // An absent result is stored as well, so a file that is no desktop entry is not parsed again
    // while it stays unchanged.
    entryCache().insert(key, facts, entry);
    return entry;
}

bool DesktopEntry::isApplication() const
{
    return type == QLatin1String("Application");
}

bool DesktopEntry::isLaunchable() const
{
    // NoDisplay is not considered here, as it concerns menus and not starting. A command of blanks
    // counts as none.
    if (!isApplication() || hidden || exec.trimmed().isEmpty())
        return false;
    return tryExec.isEmpty() || isExecutableProgram(tryExec);
}

bool DesktopEntry::isShownIn(const QStringList& desktops) const
{
    if (noDisplay)
        return false;
    // The listed names are lowered here but `desktops` is not, so it must arrive in lower case: a
    // listed "GNOME" matches a session of {"gnome"}.
    auto names = [&desktops](const QStringList& listed) {
        for (const QString& desktop : listed) {
            if (desktops.contains(desktop.toLower()))
                return true;
        }
        return false;
    };
    // NotShowIn is asked first and wins when both lists name a desktop of the session.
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
    // If an id is listed twice, the first one wins; the caller gets a copy.
    for (const DesktopAction& a : actions) {
        if (a.id == actionId)
            return a;
    }
    return std::nullopt;
}

} // namespace platform
