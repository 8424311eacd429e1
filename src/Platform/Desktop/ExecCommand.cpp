/*
 * Turns an Exec line into ready argument lists in two stages. parse() splits the line once into
 * words made of literal and field-code fragments, and refuses lines whose program is not plain
 * text. expand() then decides how many processes are needed and has expandRun() fill in the codes
 * for each of them. Quoting is resolved before any value is put in, so spaces or quotes in a file
 * name cannot split an argument.
 */
#include "ExecCommand.h"

#include "Platform/Files/FileName.h"

#include <QUrl>

namespace platform {

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isQuotedEscape(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

// A literal fragment carries a null field, which matches none of these, so callers need not test
// for it first.
bool isFileField(QChar field)
{
    return field == QLatin1Char('f') || field == QLatin1Char('F') || field == QLatin1Char('u') ||
           field == QLatin1Char('U');
}

// The file's own bytes, percent-encoded: a name that is not UTF-8 keeps naming the same file.
QString urlOf(const QString& path)
{
    return fileUrlFromPath(path).toString(QUrl::FullyEncoded);
}

// A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote
// and opens them again: it's becomes 'it'\''s'. An empty value becomes '', still one shell word.
QString shellQuoted(QString value)
{
    value.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace

std::optional<ExecCommand> ExecCommand::parse(const QString& exec)
{
    ExecCommand command;
    if (!split(exec, command.m_words) || command.m_words.empty())
        return std::nullopt;
    // Every fragment of the first word has to be literal, so /opt/%c/run is refused as well as a
    // bare %f. program() relies on this and on there being a first word.
    for (const Fragment& fragment : command.m_words.front()) {
        if (!fragment.field.isNull())
            return std::nullopt;
    }
    // A line starting with "" has a first word without fragments and so no program.
    if (command.program().isEmpty())
        return std::nullopt;
    return command;
}

// Walks the line once, collecting plain characters in `literal` and moving them into the word as a
// fragment whenever a quote, a field code or the end of the word comes up.
bool ExecCommand::split(const QString& exec, std::vector<Word>& words)
{
    Word word;
    QString literal;
    bool inWord = false;
    bool inQuotes = false;

    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            word.push_back({literal, QChar(), false});
        literal.clear();
    };
    auto endWord = [&] {
        flushLiteral();
        // Tested by the flag and not by the word's content, so "" in the line still yields an
        // empty argument while a run of spaces yields none.
        if (inWord)
            words.push_back(std::move(word));
        word.clear();
        inWord = false;
    };

    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        const bool hasNext = i + 1 < exec.size();
        if (!inQuotes && isSpace(c)) {
            endWord();
            continue;
        }
        inWord = true;
        // A quote does not end the word: a"b c"d is one word with the fragments a, "b c" and d,
        // joined again when expanded.
        if (c == QLatin1Char('"')) {
            flushLiteral();
            // Inside quotes a backslash escapes just the four characters of isQuotedEscape() and
            // is otherwise kept; outside it escapes whatever follows. A backslash at the very end
            // is literal.
            inQuotes = !inQuotes;
        } else if (c == QLatin1Char('\\') && hasNext &&
                   (!inQuotes || isQuotedEscape(exec[i + 1]))) {
            literal.append(exec[++i]);
        } else if (c == QLatin1Char('%') && hasNext &&
                   (exec[i + 1].isLetter() || exec[i + 1] == QLatin1Char('%'))) {
            // Reached for a letter or a second percent sign; in "50% off" the sign is followed by
            // a space and stays literal.
            const QChar field = exec[++i];
            if (field == QLatin1Char('%')) {
                literal.append(field);
            } else {
                flushLiteral();
                // The text before the code is flushed first to keep the order: --file=%f becomes
                // the literal "--file=" and then the field f. Whether it stood in quotes decides
                // on shell quoting in expandRun().
                word.push_back({QString(), field, inQuotes});
            }
        } else {
            literal.append(c);
        }
    }
    if (inQuotes)
        return false;
    endWord();
    return true;
}

QString ExecCommand::program() const
{
    QString text;
    for (const Fragment& fragment : m_words.front())
        text += fragment.text;
    return text;
}

bool ExecCommand::takesFiles() const
{
    for (const Word& word : m_words) {
        for (const Fragment& fragment : word) {
            if (isFileField(fragment.field))
                return true;
        }
    }
    return false;
}

std::vector<QStringList> ExecCommand::expand(const QStringList& paths, const ExecContext& context,
                                             const QStringList& urls) const
{
    bool takesList = false;
    bool takesOne = false;
    bool takesUrls = false;
    for (const Word& word : m_words) {
        for (const Fragment& fragment : word) {
            // A list code inside a longer word, as in --files=%F, cannot spread over several
            // arguments, so it counts as taking one file.
            const bool list =
                fragment.field == QLatin1Char('F') || fragment.field == QLatin1Char('U');
            if (list && isAlone(word))
                takesList = true;
            else if (isFileField(fragment.field))
                takesOne = true;
            if (fragment.field == QLatin1Char('u') || fragment.field == QLatin1Char('U'))
                takesUrls = true;
        }
    }

    // Stays empty for a command without a file code, which then falls into the single run below.
    std::vector<Item> items;
    if (takesList || takesOne) {
        for (const QString& path : paths)
            items.push_back({path, urlOf(path)});
        if (takesUrls) {
            for (const QString& url : urls)
                items.push_back({QString(), url});
        }
    }
    std::vector<QStringList> runs;
    // For two files "viewer %F" gives one run and "viewer %f" two; with no items there is still
    // one run, without files. If both kinds occur, the list code decides and %f gets the first
    // file.
    if (takesList || items.size() <= 1) {
        runs.push_back(expandRun(items, context));
        return runs;
    }
    for (const Item& item : items)
        runs.push_back(expandRun({item}, context));
    return runs;
}

QStringList ExecCommand::expandRun(const std::vector<Item>& items, const ExecContext& context) const
{
    QStringList files;
    QStringList itemUrls;
    // The two lists can differ in length: one path and one web address give one file but two URLs.
    for (const Item& item : items) {
        if (!item.path.isEmpty())
            files.append(item.path);
        itemUrls.append(item.url);
    }
    auto single = [&](QChar field) -> QString {
        switch (field.unicode()) {
        case 'f':
        case 'F':
            // value(0) is an empty string when the list is empty, so a code inside a longer word
            // then adds nothing or, if quoted, ''.
            return files.value(0);
        case 'u':
        case 'U':
            return itemUrls.value(0);
        case 'c':
            return context.name;
        case 'k':
            return context.desktopFilePath;
        case 'i':
            return context.icon;
        default:
            return QString();
        }
    };

    QStringList arguments;
    for (const Word& word : m_words) {
        // A word with literal text or several fragments gives exactly one argument, even an empty
        // one. With the file /a b, the quoted word "viewer %f" becomes viewer '/a b', which a
        // shell reads as two words.
        if (!isAlone(word)) {
            QString argument;
            for (const Fragment& fragment : word) {
                if (fragment.field.isNull())
                    argument += fragment.text;
                else
                    argument += fragment.quoted ? shellQuoted(single(fragment.field))
                                                : single(fragment.field);
            }
            arguments.append(argument);
            continue;
        }
        // A code standing alone may give no argument, one or several. The values go in without
        // shell quotes, since they are list items already.
        switch (word[0].field.unicode()) {
        case 'f':
            if (!files.isEmpty())
                arguments.append(files.first());
            break;
        case 'u':
            if (!itemUrls.isEmpty())
                arguments.append(itemUrls.first());
            break;
        case 'F':
            arguments.append(files);
            break;
        case 'U':
            arguments.append(itemUrls);
            break;
        case 'i':
            // Two arguments here, whereas %i inside a longer word puts in the icon name without
            // "--icon".
            if (!context.icon.isEmpty())
                arguments << QStringLiteral("--icon") << context.icon;
            break;
        case 'c':
            // Unlike the other codes, an empty name still takes up an argument.
            arguments.append(context.name);
            break;
        case 'k':
            if (!context.desktopFilePath.isEmpty())
                arguments.append(context.desktopFilePath);
            break;
        default:
            break;
        }
    }
    return arguments;
}

} // namespace platform
