#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// What the field codes other than the files stand for.
struct ExecContext {
    QString name;            // %c: the application's translated name
    QString icon;            // %i: "--icon" and this, nothing when empty
    QString desktopFilePath; // %k: where the entry was read from, nothing when unknown
};

// The command line of a desktop entry's Exec key (its string escapes already undone), split
// into arguments by the entry format's quoting rules and turned into argument lists. Nothing
// here goes through a shell: every file name stays exactly one argument, whatever it holds.
class ExecCommand {
public:
    // Absent when the line names no program, has an unterminated quote, or names its program
    // through a field code (a file name must never decide which program runs).
    static std::optional<ExecCommand> parse(const QString& exec);

    QString program() const;
    // Whether the command takes files or URLs at all (%f, %F, %u, %U).
    bool takesFiles() const;

    // The argument lists (program first) of the processes that opening `paths` (absolute
    // paths) starts. %F and %U standing alone take every file in one process; %f and %u take
    // one file, so the command runs once per file. A command without a file code runs once
    // and the files are not passed. %i, %c, %k as in `context`; %% is "%"; the deprecated
    // codes (%d %D %n %N %v %m) and unknown ones expand to nothing.
    //
    // The format leaves codes inside a longer quoted argument undefined; here they are put in
    // as a single-quoted shell word, so that `sh -c "viewer %f"` cannot be subverted by a
    // file name. A quoted argument that is only a code ("%f") counts as that code alone.
    //
    // `urls` are further items that are no local files (fully encoded URL strings): only %u
    // and %U take them, after the files; a command with only %f/%F leaves them out.
    std::vector<QStringList> expand(const QStringList& paths, const ExecContext& context = {},
                                    const QStringList& urls = {}) const;

private:
    struct Fragment {
        QString text; // literal text, when `field` is null
        QChar field;  // the letter of a field code
        bool quoted = false;
    };
    using Word = std::vector<Fragment>;

    // Undoes the quoting and splits the line into words; false on an unterminated quote.
    static bool split(const QString& exec, std::vector<Word>& words);
    static bool isAlone(const Word& word) { return word.size() == 1 && !word[0].field.isNull(); }
    // One item to hand over: a local file (its path) or another URL (path empty).
    struct Item {
        QString path;
        QString url;
    };
    QStringList expandRun(const std::vector<Item>& items, const ExecContext& context) const;

    std::vector<Word> m_words;
};

} // namespace platform
