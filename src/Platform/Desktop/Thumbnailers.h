#pragma once

#include <QByteArray>
#include <QMimeType>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// One installed freedesktop thumbnailer: a "*.thumbnailer" key file of a "thumbnailers" folder
// under the XDG data folders.
struct Thumbnailer {
    QString id;      // the file name
    QString tryExec; // the program that must be installed, when given
    QString exec;    // the command, with %i %u %o %s %%
    QStringList mimeTypes;
};

// Finding and running the installed thumbnailers. Commands run as argument lists (never
// through a shell), with a time-out, at most a few at a time across the whole program.
class Thumbnailers {
public:
    Thumbnailers() = delete;

    // Every usable thumbnailer (its TryExec present), a file of an earlier data folder hiding
    // one of the same name in a later folder.
    static std::vector<Thumbnailer> installed();
    // The thumbnailer for the type: one that names it, else one that names a type it inherits.
    static std::optional<Thumbnailer> forType(const std::vector<Thumbnailer>& thumbnailers,
                                              const QMimeType& type);

    // The argument list (program first): %i the input path, %u its URI, %o the output path,
    // %s the size in pixels, %% a "%". Absent when the line has no program or an unterminated
    // quote, or names its program through a field code.
    static std::optional<QStringList> command(const QString& exec, const QString& input,
                                              const QByteArray& inputUri, const QString& output,
                                              int size);

    // Runs the command and waits at most `timeoutMs` (then it is killed): whether it ended
    // normally with status 0. Blocks the calling worker; a few run at once at most.
    static bool run(const QStringList& command, int timeoutMs);

    static constexpr int maximumRunning = 2;
};

} // namespace platform
