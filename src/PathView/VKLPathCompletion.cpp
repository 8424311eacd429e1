/*
 * Supplies the steps of completing a typed path or tag. parse() splits the text into a folder and
 * a name, or a tag query; the filters narrow the candidates with these; step() moves through the
 * result and completedText() gives the text for a choice. The functions keep no state, so step()
 * finds its place from the text itself.
 */
#include "VKLPathCompletion.h"

#include "Extension/PathString.h"

namespace {

const QString tagPrefix = QStringLiteral("tag:");

QString typedPath(const QString& text, const QString& home)
{
    // As Return takes it: "~" stands for the home folder ("~name" is a name inside it).
    if (text.startsWith(u'/'))
        return text;
    return appendingPathComponent(home, text.startsWith(u'~') ? text.mid(1) : text);
}

} // namespace

VKLPathCompletion::Query VKLPathCompletion::parse(const QString& text, const QString& home)
{
    const QString trimmed = text.trimmed();
    Query query;
    if (trimmed.startsWith(tagPrefix)) {
        query.isTags = true;
        // Lowered here because filterTags() lowers just the tag paths: "tag:Work" gives "work".
        query.tagQuery = trimmed.mid(tagPrefix.size()).toLower();
        return query;
    }
    const QString path = typedPath(trimmed, home);
    // A closing slash means the folder itself is meant, so no name is set and filterFolders() lets
    // all its entries through.
    if (path.endsWith(u'/')) {
        query.folder = path;
        return query;
    }
    query.name = lastPathComponent(path);
    const QString parent = parentPath(path);
    // A path that is its own parent is taken to lie in the root.
    query.folder = parent == path ? QStringLiteral("/") : parent;
    return query;
}

QStringList VKLPathCompletion::filterTags(const QStringList& tagPaths, const QString& query)
{
    if (query.isEmpty())
        return tagPaths;
    QStringList found;
    for (const QString& tagPath : tagPaths) {
        // Matches anywhere in the tag path, unlike folders, which must begin with the typed name.
        if (tagPath.toLower().contains(query))
            found.append(tagPath);
    }
    return found;
}

QStringList VKLPathCompletion::filterFolders(const QStringList& paths,
                                             const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return paths;
    QStringList found;
    for (const QString& path : paths) {
        const qsizetype slash = path.lastIndexOf(u'/');
        // Compares the last component, ignoring case: "do" finds "/Users/Docs". Without a slash
        // the index is -1 and the whole text is compared.
        if (QStringView(path).mid(slash + 1).startsWith(*name, Qt::CaseInsensitive))
            found.append(path);
    }
    return found;
}

std::optional<int> VKLPathCompletion::step(const QStringList& candidates, const QString& text,
                                           bool backwards)
{
    if (candidates.isEmpty())
        return std::nullopt;
    const int count = int(candidates.size());
    int current = int(candidates.indexOf(text));
    // completedText() adds a slash that the candidate may lack, so "/a/b/" has to find "/a/b"
    // again for the next step. The size check keeps a lone "/" from becoming empty.
    if (current < 0 && text.size() > 1 && text.endsWith(u'/'))
        current = int(candidates.indexOf(text.chopped(1)));
    // Text that is no candidate starts at the first one, in either direction.
    if (current < 0)
        return 0;
    // Wraps at both ends: of three, back from 0 gives (0 + 3 - 1) % 3 = 2, and on from 2 gives 0.
    // Adding the count keeps the left side from going negative.
    return backwards ? (current + count - 1) % count : (current + 1) % count;
}

QString VKLPathCompletion::completedText(const QString& candidate)
{
    if (candidate.startsWith(tagPrefix) || candidate.endsWith(u'/'))
        return candidate;
    // With the slash, parse() next takes the text as a folder to list, so completion can go on
    // inside it.
    return candidate + u'/';
}
