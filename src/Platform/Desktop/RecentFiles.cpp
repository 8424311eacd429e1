/*
 * Records used files in the desktop's shared XBEL list of recent files and reads that list back.
 * add() loads the file, withUses() builds the new document in memory, and only a result that both
 * Qt's and GLib's readers accept goes on to replace the file. The rewriting is one streaming pass
 * by UseWriter, which finds bookmarks by their encoded href and copies the rest token by token.
 * The reading side turns bookmarks into entries sorted by their latest time.
 */
#include "RecentFiles.h"

#include "GLibBookmarkFile.h"
#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace platform {

namespace {

const QString kBookmarkNs =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
constexpr qint64 kMaxSize = 64 * 1024 * 1024;

// Takes the place of a missing or blank list. It is built from the two namespace constants, which
// must stay defined above it because statics of one file are initialised in order.
const QByteArray kEmptyDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<xbel version=\"1.0\"\n"
                                  "      xmlns:bookmark=\"" +
                                  kBookmarkNs.toUtf8() +
                                  "\"\n"
                                  "      xmlns:mime=\"" +
                                  kMimeNs.toUtf8() + "\"\n>\n</xbel>\n";

QString stamp(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// GTK keeps the command shell-quoted, as g_shell_quote() writes it.
QString shellQuoted(const QString& command)
{
    // Each inner quote closes the string, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    QString quoted = command;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// Bookmarks are matched by this exact text, so an href that another program encoded differently
// counts as a different file.
QString hrefOf(const QString& path)
{
    return QString::fromUtf8(fileUrlFromPath(path).toEncoded());
}

// One pass over the document that copies every token and changes only the bookmarks of the
// files used.
class UseWriter {
public:
    UseWriter(const std::vector<RecentFiles::Use>& uses, const QDateTime& now)
        : m_uses(uses)
        , m_now(stamp(now))
    {
        // Maps each href to its index in the uses. Whatever is still here when the root closes had
        // no bookmark and gets a new one.
        for (int index = 0; index < int(uses.size()); ++index)
            m_pending.insert(hrefOf(uses[size_t(index)].path), index);
    }

    // None, with the reason, when the reader stops at damage.
    std::optional<QByteArray> rewrite(const QByteArray& document, QString* error)
    {
        QByteArray out;
        QXmlStreamWriter writer(&out);
        QXmlStreamReader reader(document);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.hasError())
                break;
            step(reader, writer);
        }
        // A well-formed document with some other root element is refused as well. The output
        // written so far is discarded.
        if (reader.hasError() || !m_sawRoot) {
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("no <xbel> element");
            return std::nullopt;
        }
        return out;
    }

private:
    void step(QXmlStreamReader& reader, QXmlStreamWriter& writer)
    {
        if (reader.isStartElement()) {
            // Raised before start() and lowered only after end(), so both see the same depth for
            // an element: 1 for the root, 2 for a bookmark directly under it.
            ++m_depth;
            start(reader, writer);
        } else if (reader.isEndElement()) {
            end(reader, writer);
            --m_depth;
        } else {
            writer.writeCurrentToken(reader);
        }
    }

    void start(QXmlStreamReader& reader, QXmlStreamWriter& writer)
    {
        const QStringView name = reader.name();
        const bool plain = reader.namespaceUri().isEmpty();
        if (m_depth == 1 && plain && name == u"xbel") {
            m_sawRoot = true;
            writer.writeCurrentToken(reader);
            // Has to follow directly, while the root's start tag is still open for further
            // declarations.
            declareMissing(reader, writer);
            return;
        }
        if (m_depth == 2 && plain && name == u"bookmark") {
            const auto found =
                m_pending.find(reader.attributes().value(QLatin1String("href")).toString());
            if (found != m_pending.end()) {
                m_current = found.value();
                // Taking the entry out keeps appendNew() from adding the file again. A second
                // bookmark with the same href is then copied unchanged.
                m_pending.erase(found);
                m_sawOurs = false;
                // The "added" attribute is not in the list, so it keeps its old value.
                writeWith(reader, writer, {{"modified", m_now}, {"visited", m_now}});
                return;
            }
        }
        // m_current is -1 outside a matched bookmark, so this application's entries under other
        // files pass through untouched.
        if (m_current >= 0 && reader.namespaceUri() == kBookmarkNs && name == u"application" &&
            reader.attributes().value(QLatin1String("name")) == RecentFiles::applicationName) {
            m_sawOurs = true;
            // A missing or malformed count reads as 0 and a negative one is raised to 0, so 4
            // becomes 5, while "x" or -3 becomes 1.
            const int count = reader.attributes().value(QLatin1String("count")).toInt();
            writeWith(reader, writer,
                      {{"exec", shellQuoted(use().applicationExec)},
                       {"modified", m_now},
                       {"count", QString::number(std::max(count, 0) + 1)}});
            return;
        }
        writer.writeCurrentToken(reader);
    }

    void end(QXmlStreamReader& reader, QXmlStreamWriter& writer)
    {
        const QStringView name = reader.name();
        // The matched bookmark did not list this application yet, so its entry goes in just before
        // the list closes. Setting m_sawOurs prevents another entry should a second list follow.
        if (m_current >= 0 && reader.namespaceUri() == kBookmarkNs && name == u"applications" &&
            !m_sawOurs) {
            writeApplication(writer, use(), 1);
            m_sawOurs = true;
        }
        if (m_depth == 2 && m_current >= 0 && name == u"bookmark")
            m_current = -1;
        // The root's end tag is not written yet, so the new bookmarks become its last children.
        if (m_depth == 1 && name == u"xbel")
            appendNew(writer);
        writer.writeCurrentToken(reader);
    }

    // The element as read, with the attributes given replaced or added.
    static void writeWith(QXmlStreamReader& reader, QXmlStreamWriter& writer,
                          const QList<std::pair<QString, QString>>& changes)
    {
        writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
        // The reader reports namespace declarations apart from the attributes, so they need
        // copying on their own.
        for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations())
            writer.writeNamespace(declaration.namespaceUri().toString(),
                                  declaration.prefix().toString());
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            // Only attributes without a namespace can match. A changed one is skipped here and
            // written after the others, so the attribute order may shift.
            const bool changed = std::any_of(changes.begin(), changes.end(), [&](const auto& c) {
                return attribute.namespaceUri().isEmpty() && attribute.name() == c.first;
            });
            if (!changed)
                writer.writeAttribute(attribute);
        }
        for (const auto& [attribute, value] : changes)
            writer.writeAttribute(attribute, value);
    }

    static void declareMissing(QXmlStreamReader& reader, QXmlStreamWriter& writer)
    {
        for (const auto& [uri, prefix] : {std::pair(kBookmarkNs, QStringLiteral("bookmark")),
                                          std::pair(kMimeNs, QStringLiteral("mime"))}) {
            const auto declarations = reader.namespaceDeclarations();
            // Compared by URI, not by prefix: a document that binds the namespace to another
            // prefix needs no second declaration.
            const bool declared =
                std::any_of(declarations.begin(), declarations.end(), [&](const auto& declaration) {
                    return declaration.namespaceUri() == uri;
                });
            if (!declared)
                writer.writeNamespace(uri, prefix);
        }
    }

    void writeApplication(QXmlStreamWriter& writer, const RecentFiles::Use& use, int count) const
    {
        writer.writeEmptyElement(kBookmarkNs, QStringLiteral("application"));
        writer.writeAttribute(QStringLiteral("name"), RecentFiles::applicationName);
        writer.writeAttribute(QStringLiteral("exec"), shellQuoted(use.applicationExec));
        writer.writeAttribute(QStringLiteral("modified"), m_now);
        writer.writeAttribute(QStringLiteral("count"), QString::number(count));
    }

    // GTK's layout: the times on <bookmark>, the type and applications in its metadata.
    void appendNew(QXmlStreamWriter& writer) const
    {
        // QHash has no fixed iteration order; sorting the indices restores the order of the uses,
        // so 2, 0, 1 is written as 0, 1, 2.
        QList<int> order = m_pending.values();
        std::sort(order.begin(), order.end());
        for (int index : order) {
            const RecentFiles::Use& use = m_uses[size_t(index)];
            // The writer does not format by itself here, so the indent and the line break below
            // are written by hand.
            writer.writeCharacters(QStringLiteral("  "));
            writer.writeStartElement(QStringLiteral("bookmark"));
            writer.writeAttribute(QStringLiteral("href"), hrefOf(use.path));
            for (const char* time : {"added", "modified", "visited"})
                writer.writeAttribute(QString::fromLatin1(time), m_now);
            writer.writeStartElement(QStringLiteral("info"));
            writer.writeStartElement(QStringLiteral("metadata"));
            writer.writeAttribute(QStringLiteral("owner"),
                                  QStringLiteral("http://freedesktop.org"));
            // Without a known type the element is left out rather than written with an empty
            // attribute.
            if (!use.mimeType.isEmpty()) {
                writer.writeEmptyElement(kMimeNs, QStringLiteral("mime-type"));
                writer.writeAttribute(QStringLiteral("type"), use.mimeType);
            }
            writer.writeStartElement(kBookmarkNs, QStringLiteral("applications"));
            writeApplication(writer, use, 1);
            writer.writeEndElement(); // applications
            writer.writeEndElement(); // metadata
            writer.writeEndElement(); // info
            writer.writeEndElement(); // bookmark
            writer.writeCharacters(QStringLiteral("\n"));
        }
    }

    const RecentFiles::Use& use() const { return m_uses[size_t(m_current)]; }

    // A reference, not a copy: the vector must outlive the writer, as withUses() ensures by
    // keeping its list in a local.
    const std::vector<RecentFiles::Use>& m_uses;
    const QString m_now;
    QHash<QString, int> m_pending;
    int m_depth = 0;
    // Index into m_uses of the bookmark being copied, -1 outside one; use() may be called only
    // while it is not negative.
    int m_current = -1;
    // Whether the current bookmark already holds this application's entry; reset for each matched
    // bookmark.
    bool m_sawOurs = false;
    bool m_sawRoot = false;
};

bool readsWhole(const QByteArray& document, QString* error)
{
    QXmlStreamReader reader(document);
    // atEnd() also turns true after an error, so damaged input ends the loop.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        *error = reader.errorString();
    return !reader.hasError();
}

QDateTime latestOf(const QXmlStreamAttributes& attributes)
{
    QDateTime latest;
    for (const char* name : {"added", "modified", "visited"}) {
        const QDateTime time = QDateTime::fromString(
            attributes.value(QLatin1String(name)).toString(), Qt::ISODateWithMs);
        // Missing or unparsable times are skipped: with "added" at 10:00, no "modified" and
        // "visited" at 12:00 the same day, the result is 12:00. With none valid, an invalid time
        // is returned.
        if (time.isValid() && (!latest.isValid() || time > latest))
            latest = time;
    }
    return latest;
}

} // namespace

QString RecentFiles::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

std::optional<QByteArray> RecentFiles::withUses(const QByteArray& document,
                                                const std::vector<Use>& uses, const QDateTime& now,
                                                QString* error)
{
    // A file used twice in one go is one bookmark.
    std::vector<Use> distinct;
    // The first use of a path wins, with its type and command, and the count rises by one however
    // often the path occurs.
    for (const Use& use : uses) {
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const Use& seen) { return seen.path == use.path; }))
            distinct.push_back(use);
    }
    const QByteArray source = document.trimmed().isEmpty() ? kEmptyDocument : document;
    QString reason;
    if (!GLibBookmarkFile::reads(source, &reason)) {
        if (error)
            *error = QStringLiteral("GLib cannot read it: ") + reason;
        return std::nullopt;
    }
    // The writer only refers to the list, which is why both live within this one statement's
    // reach.
    std::optional<QByteArray> out = UseWriter(distinct, now).rewrite(source, &reason);
    if (!out) {
        if (error)
            *error = QStringLiteral("it is not well-formed: ") + reason;
        return std::nullopt;
    }
    // Qt's writer keeps the prefixes the document declared, and Qt's reader takes a prefix in a
    // declaration that it refuses on an element: the result is read back by both readers.
    if (!readsWhole(*out, &reason) || !GLibBookmarkFile::reads(*out, &reason)) {
        if (error)
            *error = QStringLiteral("its update could not be read back: ") + reason;
        return std::nullopt;
    }
    return out;
}

// Accepts bookmarks at any depth, unlike UseWriter. Damage in the document ends the loop without a
// report, and the entries read up to there are kept.
std::vector<RecentFiles::Entry> RecentFiles::entriesOf(const QByteArray& document)
{
    std::vector<Entry> entries;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"bookmark" ||
            !reader.namespaceUri().isEmpty())
            continue;
        const QUrl url =
            QUrl::fromEncoded(reader.attributes().value(QLatin1String("href")).toString().toUtf8());
        if (url.isLocalFile())
            entries.push_back({pathFromFileUrl(url), latestOf(reader.attributes())});
    }
    // Newest first; the stable sort keeps the document's order among equal times.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.lastUsed > b.lastUsed; });
    return entries;
}

bool RecentFiles::add(const std::vector<Use>& uses, const QString& file, QString* error)
{
    if (uses.empty())
        return true;
    // Stays empty when the file does not exist yet, which withUses() treats as a blank list.
    QByteArray document;
    if (QFileInfo::exists(file)) {
        const auto read = readSmallFile(file, kMaxSize, error);
        if (!read)
            return false; // never replace what could not be read
        document = *read;
    }
    QString reason;
    const auto updated = withUses(document, uses, QDateTime::currentDateTimeUtc(), &reason);
    if (!updated) {
        if (error)
            *error = QStringLiteral("left as it is, as %1").arg(reason);
        return false;
    }
    // The folder may not exist yet when this is the first list written there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return replaceFileContents(file, *updated, error);
}

std::vector<RecentFiles::Entry> RecentFiles::existingEntries(const QString& file)
{
    // An unreadable list gives no entries and no error.
    const auto document = readSmallFile(file, kMaxSize);
    std::vector<Entry> entries = document ? entriesOf(*document) : std::vector<Entry>();
    const FileSystem& fileSystem = FileSystem::shared();
    // Entries of vanished files are left out of the result only; the list on disk keeps them.
    std::erase_if(entries, [&](const Entry& entry) { return !fileSystem.itemExists(entry.path); });
    return entries;
}

} // namespace platform
