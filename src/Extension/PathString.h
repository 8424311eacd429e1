#pragma once

#include <QChar>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

// Path arithmetic on plain strings with "/" as separator. Two pseudo-names run through the
// program: "tag:" followed by a tag's name stands for a tag where a path is expected, and
// "." + name + ".icloud" is the placeholder of a cloud file not downloaded yet.
//
// Characters are user-perceived characters and equality is canonical equivalence (see
// StringCharacters.h). The comparisons ignore case only where the installed case rule says
// so (see setPathCaseRule). All functions are safe from any thread and never fail.

// Whether letter case is ignored for a path. On Linux that depends on the volume the path lies
// on, which only the volume list above this layer knows: the data centre installs its rule
// when it is made. Until a rule is installed every path is case-sensitive. Any thread.
using PathCaseRule = bool (*)(const QString& path);
void setPathCaseRule(PathCaseRule ignoresCase);

// Whether the string names a tag ("tag:" and its name) rather than a folder: nothing can be
// written into it.
bool isTagPath(const QString& path);
// Whether the string names a place whose items are gathered from elsewhere, a tag or the Trash
// ("trash:"): nothing can be made, pasted or dropped into it.
bool isGatheredPlacePath(const QString& path);

// The lowercased text after the last "." of the whole string; absent without a "." or when
// the only one is the first character.
std::optional<QString> lowercasedPathExtension(const QString& path);

// The text before the last separator, searched from the second-to-last character down to
// the second; the receiver unchanged when there is none (so "/" and "/a" have no parent).
QString parentPath(const QString& path, QChar separator = u'/', bool includingSeparator = false);

// The text after the last separator, one trailing separator dropped first.
QString lastPathComponent(const QString& path, QChar separator = u'/');

// Joins with one "/" unless the seam already has one; no other normalisation.
QString appendingPathComponent(const QString& path, const QString& name);

// The MIME type name files with this extension have (by name only); absent when no type
// claims it.
std::optional<QString> mimeTypeOfExtension(const QString& extension);

// The lowercased extension of the last component, looking through a cloud placeholder.
std::optional<QString> fileExtension(const QString& path);

// The MIME type name of the file ("inode/directory" for a folder), or for a cloud
// placeholder the type its inner name's extension stands for. Absent when unknown.
std::optional<QString> typeIdentifier(const QString& path);

// Both paths taken as folders ("/" appended where missing).
bool isSamePath(const QString& path, const QString& other);
// Without deep: the path is an immediate child of the directory. With deep: it lies anywhere
// below (a folder does not lie deep in itself, except the root in the root).
bool isInDirectory(const QString& path, const QString& directory, bool deep);
// One path is the other or lies below it.
bool isRelatedPath(const QString& path, const QString& other);

// "~..." and relative paths are taken from the account's home folder; absolute paths and
// "tag:" strings stay.
QString expandingTildeInPath(const QString& path);
// The home folder and paths below it written with "~".
QString abbreviatingWithTilde(const QString& path);

// The name to show for a path, a URL string or a "tag:" string.
QString displayName(const QString& path);

// A name that stays inside its folder when joined to it: not empty, not "." or "..", without
// "/" or NUL. Typed and stored names are checked with it before a path is built from them.
bool isPlainFileName(const QString& name);

// Whether the last component begins with "." (Linux keeps no other hidden flag).
bool isHiddenPath(const QString& path);

QString iCloudPlaceholderName(const QString& name);
QString iCloudPlaceholderRealName(const QString& name);

// Each piece between separators with its first character uppercased, joined by single
// separators; the receiver unchanged when no piece is left.
QString capitalizingWords(const QString& text, QChar separator);

// One list per match: the whole match, then each capture group ("" for a group that took no
// part). Absent when the pattern does not compile. Character classes are Unicode's (\d takes
// every decimal digit).
std::optional<QList<QStringList>>
regexMatches(const QString& text, const QString& pattern,
             QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// The position (QString index) `offset` characters from the start, or for a negative offset
// that many characters back from the end.
qsizetype index(const QString& text, qsizetype offset);
