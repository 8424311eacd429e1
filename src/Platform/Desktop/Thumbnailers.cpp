/*
 * Finds the thumbnailer entries in the XDG data folders, picks one for a MIME type, expands its
 * Exec line and runs the result. installed() supplies the list that forType() searches; the chosen
 * entry's exec goes to command(), and the argument list it returns is what run() takes. The
 * folders are read again on each installed() call. The one piece of shared state is the semaphore
 * behind runningSlots(), which limits the running commands across all threads.
 */
#include "Thumbnailers.h"

#include "Platform/Runtime/XdgDirectories.h"
#include "QtProcessRunner.h"
#include "XdgKeyFile.h"

#include <QDir>
#include <QMimeDatabase>
#include <QSemaphore>
#include <QSet>
#include <QStandardPaths>

namespace platform {

namespace {

const QString kGroup = QStringLiteral("Thumbnailer Entry");

bool isInstalled(const QString& program)
{
    if (program.isEmpty())
        return true;
    // An absolute path is checked as it is; a bare name is searched for in PATH.
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The words of an Exec line: blanks separate them; double quotes group, with \" \` \$ \\ inside.
std::optional<std::vector<std::pair<QString, bool>>> splitWords(const QString& exec)
{
    // The flag marks the whole word even if only part of it was in quotes; command() needs it to
    // decide on shell quoting. `sh -c "convert %i"` gives `sh`, `-c` and the marked word `convert
    // %i`.
    std::vector<std::pair<QString, bool>> words; // text, quoted
    QString word;
    bool inWord = false;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                // A closing quote does not end the word: `a"b c"d` is the single word `ab cd`.
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                // The escaped character is consumed here, so an escaped quote cannot close the
                // group.
                word += exec.at(++i);
            } else {
                word += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.emplace_back(std::exchange(word, {}), wasQuoted);
            inWord = wasQuoted = false;
        } else {
            // Being in a word is tracked apart from its text, so `""` still yields an empty
            // argument.
            inWord = true;
            if (c == u'"')
                quoted = wasQuoted = true;
            else
                word += c;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.emplace_back(word, wasQuoted);
    return words;
}

// A value put into a longer quoted word, which may be a shell's script: one single-quoted word.
QString shellQuoted(const QString& text)
{
    QString quoted = text;
    // Nothing can be escaped inside single quotes, so each quote closes the word, adds an escaped
    // quote and reopens it: `it's` becomes `'it'\''s'`.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QSemaphore& runningSlots()
{
    // Created once, at the first call, which the language makes thread-safe.
    static QSemaphore slots(Thumbnailers::maximumRunning);
    return slots;
}

} // namespace

std::vector<Thumbnailer> Thumbnailers::installed()
{
    std::vector<Thumbnailer> found;
    QSet<QString> seen;
    for (const QString& dataFolder : xdgDataFolders()) {
        const QDir folder(dataFolder + QStringLiteral("/thumbnailers"));
        const QStringList names =
            folder.entryList({QStringLiteral("*.thumbnailer")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (seen.contains(name))
                continue;
            // Marked before loading, so an unreadable or unusable file still hides those of the
            // same name in later folders.
            seen.insert(name);
            const auto file = XdgKeyFile::load(folder.filePath(name));
            if (!file || !file->hasGroup(kGroup))
                continue;
            Thumbnailer thumbnailer{name, file->string(kGroup, QStringLiteral("TryExec")),
                                    file->string(kGroup, QStringLiteral("Exec")),
                                    file->stringList(kGroup, QStringLiteral("MimeType"))};
            if (!thumbnailer.exec.isEmpty() && isInstalled(thumbnailer.tryExec))
                found.push_back(std::move(thumbnailer));
        }
    }
    return found;
}

std::optional<Thumbnailer> Thumbnailers::forType(const std::vector<Thumbnailer>& thumbnailers,
                                                 const QMimeType& type)
{
    if (!type.isValid())
        return std::nullopt;
    QStringList names{type.name()};
    names += type.aliases();
    const QStringList parents = type.allAncestors();
    // The whole list is searched for the type's own names before its ancestors: a thumbnailer for
    // text/plain cannot win over a later one naming the exact type. Within a pass the order of the
    // list decides.
    for (const QStringList& wanted : {names, parents}) {
        for (const Thumbnailer& thumbnailer : thumbnailers) {
            for (const QString& name : wanted) {
                if (thumbnailer.mimeTypes.contains(name, Qt::CaseInsensitive))
                    return thumbnailer;
            }
        }
    }
    return std::nullopt;
}

std::optional<QStringList> Thumbnailers::command(const QString& exec, const QString& input,
                                                 const QByteArray& inputUri, const QString& output,
                                                 int size)
{
    const auto words = splitWords(exec);
    // Even `%%` in the program's name is refused, so the name run is the text of the entry itself.
    if (!words || words->empty() || words->front().first.contains(u'%'))
        return std::nullopt;
    const auto valueOf = [&](QChar code) -> std::optional<QString> {
        switch (code.unicode()) {
        case 'i':
            return input;
        case 'u':
            return QString::fromLatin1(inputUri);
        case 'o':
            return output;
        case 's':
            return QString::number(size);
        case '%':
            return QStringLiteral("%");
        default:
            return std::nullopt;
        }
    };
    QStringList arguments;
    for (const auto& [word, quoted] : *words) {
        // A word that is just a code becomes an argument of its own; shell quotes would end up as
        // part of the path.
        const bool alone = word.size() == 2 && word.at(0) == u'%';
        QString expanded;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) != u'%' || i + 1 >= word.size()) {
                expanded += word.at(i);
                continue;
            }
            const QChar code = word.at(++i);
            const auto value = valueOf(code);
            if (!value)
                continue; // unknown codes expand to nothing
            // With input `/a b.png`, the quoted word `convert %i` becomes `convert '/a b.png'`.
            // The value is appended and not scanned again, so a `%o` within a path stays as it is.
            expanded +=
                quoted && !alone && code != u'%' && code != u's' ? shellQuoted(*value) : *value;
        }
        arguments.append(expanded);
    }
    return arguments;
}

bool Thumbnailers::run(const QStringList& command, int timeoutMs)
{
    if (command.isEmpty())
        return false;
    QSemaphoreReleaser slot;
    runningSlots().acquire();
    // The releaser gets the semaphore only after acquire() has returned, and gives the slot back
    // however the function is left. Waiting for a slot does not count towards `timeoutMs`.
    slot = QSemaphoreReleaser(runningSlots());
    // The runner hands every argument over as its exact bytes, so a path whose name is not
    // UTF-8 still names the same file for the thumbnailer.
    const LaunchCommand launch{command.first(), command.mid(1), {}};
    return QtProcessRunner().run(launch, timeoutMs).succeeded();
}

} // namespace platform
