/*
 * Reduces files to pairs of MIME type and extension, and decides whether a file's type is covered
 * by one that an application declares. The pairs compare and hash by both fields, so a QSet
 * collapses a selection to its distinct kinds. Matching tries equality, the configured subtype
 * table and the wildcard before it turns to the names gathered from the MIME database, which are
 * cached per thread and so need no lock.
 */
#include "VKLFileOpenType.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"

#include <QMimeDatabase>

namespace {

const QString octetStream = QStringLiteral("application/octet-stream");

// The names a file of the type also answers to: its aliases and every type it is a kind of
// (with their aliases). Kept per thread, since menus ask for the same few types again and again.
const QSet<QString>& conformingNames(const QString& type)
{
    thread_local QHash<QString, QSet<QString>> known;
    const auto found = known.constFind(type);
    if (found != known.constEnd())
        return *found;
    const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForName(type);
    QSet<QString> names;
    // An unknown type leaves the set empty, and the empty set is cached too.
    if (mime.isValid()) {
        names.insert(mime.name());
        for (const QString& alias : mime.aliases())
            names.insert(alias);
        for (const QString& ancestor : mime.allAncestors()) {
            names.insert(ancestor);
            for (const QString& alias : db.mimeTypeForName(ancestor).aliases())
                names.insert(alias);
        }
    }
    names.remove(octetStream);
    // The reference points into the hash, which a later call with a new type may rehash, so use
    // the result before calling again.
    return *known.insert(type, names);
}

} // namespace

VKLFileOpenType VKLFileOpenType::forPath(const QString& path)
{
    static const QMimeDatabase db;
    VKLFileOpenType type;
    // MatchExtension goes by the name alone: the file is not opened and need not exist.
    const QMimeType mime = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (mime.isValid())
        type.uti = mime.name();
    type.ext = lowercasedPathExtension(path);
    return type;
}

QSet<VKLFileOpenType> VKLFileOpenType::forPaths(const QStringList& paths)
{
    QSet<VKLFileOpenType> types;
    for (const QString& path : paths)
        types.insert(forPath(path));
    return types;
}

QSet<VKLFileOpenType> VKLFileOpenType::forMimeTypes(const QStringList& mimeTypes)
{
    QSet<VKLFileOpenType> types;
    for (const QString& mimeType : mimeTypes)
        types.insert({mimeType, std::nullopt});
    return types;
}

size_t qHash(const VKLFileOpenType& type, size_t seed)
{
    // has_value() is hashed as well, because operator== tells an unknown field from an empty
    // string.
    return qHashMulti(seed, type.uti.value_or(QString()), type.uti.has_value(),
                      type.ext.value_or(QString()), type.ext.has_value());
}

bool declaredTypeMatches(const QString& declared, const QString& actual)
{
    if (declared == actual)
        return true;
    const auto& subtypes = VKLConf::utiSubtypes();
    if (const auto listed = subtypes.constFind(declared);
        listed != subtypes.constEnd() && listed->contains(actual))
        return true;
    if (declared.endsWith(QLatin1String("/*")))
        return actual.startsWith(declared.chopped(1));
    if (declared == octetStream)
        return false;
    return conformingNames(actual).contains(declared);
}
