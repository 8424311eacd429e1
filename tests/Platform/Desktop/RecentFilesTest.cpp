/*
 * Checks how uses of files are merged into an XBEL list of recent files, and how such a list
 * becomes a folder of links. withUses is tested on bytes in memory with a fixed time, add on a
 * file whose path the test chooses; entriesOf and existingEntries read the results back. Two
 * independent readers judge what was written: Qt's XML reader yields names, counts and commands,
 * and GLib's bookmark parser tells whether GTK programs could load it. The last test hands entries
 * straight to RecentFilesFolder::refresh and inspects the links on disk.
 */
#include "Platform/Desktop/RecentFiles.h"

#include "Platform/Desktop/RecentFilesFolder.h"
#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <glib.h>
#include <sys/stat.h>

using platform::RecentFiles;
using tarnix::test::TarnixTest;

namespace {

// As GTK 3's recent manager writes the file, with another program's entries.
QByteArray gtkDocument(const QByteArray& ownHref)
{
    // The second bookmark takes the caller's href and already carries an entry named Tarnix with
    // count 4 beside another program's with count 1; the first has none of ours. ownHref is pasted
    // in without XML escaping, so it must be an encoded URL free of quotes, ampersands and angle
    // brackets.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xbel version=\"1.0\"\n"
           "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
           "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
           ">\n"
           "  <bookmark href=\"file:///home/u/notes.txt\" added=\"2024-03-01T09:00:00.000001Z\" "
           "modified=\"2024-03-01T09:00:00.000001Z\" visited=\"2024-03-01T09:00:00.000001Z\">\n"
           "    <info>\n"
           "      <metadata owner=\"http://freedesktop.org\">\n"
           "        <mime:mime-type type=\"text/plain\"/>\n"
           "        <bookmark:groups>\n"
           "          <bookmark:group>gedit</bookmark:group>\n"
           "        </bookmark:groups>\n"
           "        <bookmark:applications>\n"
           "          <bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
           "modified=\"2024-03-01T09:00:00.000001Z\" count=\"3\"/>\n"
           "        </bookmark:applications>\n"
           "      </metadata>\n"
           "    </info>\n"
           "  </bookmark>\n"
           "  <bookmark href=\"" +
           ownHref +
           "\" added=\"2024-03-02T10:00:00Z\" modified=\"2024-03-02T10:00:00Z\" "
           "visited=\"2024-03-02T10:00:00Z\">\n"
           "    <info>\n"
           "      <metadata owner=\"http://freedesktop.org\">\n"
           "        <mime:mime-type type=\"image/png\"/>\n"
           "        <bookmark:applications>\n"
           "          <bookmark:application name=\"eog\" exec=\"&apos;eog %u&apos;\" "
           "modified=\"2024-03-02T10:00:00Z\" count=\"1\"/>\n"
           "          <bookmark:application name=\"Tarnix\" exec=\"&apos;eog %U&apos;\" "
           "modified=\"2024-03-02T10:00:00Z\" count=\"4\"/>\n"
           "        </bookmark:applications>\n"
           "      </metadata>\n"
           "    </info>\n"
           "  </bookmark>\n"
           "</xbel>";
}

// Each bookmark's href with its applications as "name count exec".
QMap<QString, QStringList> applicationsByHref(const QByteArray& document)
{
    // A key appears only once an application is found, so the map's size leaves out bookmarks that
    // have none.
    QMap<QString, QStringList> found;
    QXmlStreamReader reader(document);
    QString href;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // name() is the local name without a prefix. The href is remembered because the
        // application elements come later, nested inside their bookmark.
        if (reader.name() == u"bookmark")
            href = reader.attributes().value("href").toString();
        // Matched by namespace URI, not by prefix, so the document may bind any prefix to it.
        if (reader.name() == u"application" &&
            reader.namespaceUri() == u"http://www.freedesktop.org/standards/desktop-bookmarks")
            found[href].append(reader.attributes().value("name").toString() + " " +
                               reader.attributes().value("count").toString() + " " +
                               reader.attributes().value("exec").toString());
    }
    // atEnd() is also true after a parse error, so malformed XML ends the loop quietly; this check
    // is what makes it fail the test.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return found;
}

// What GLib's reader, through which GTK programs read the list, finds in it: each URI with the
// names of the applications that used it; empty with `error` set when it refuses the file.
QMap<QString, QStringList> glibApplications(const QString& file, QString* error = nullptr)
{
    // The error string is written only when loading fails, so a caller that tests it for emptiness
    // must pass it in empty. Without it, a refused file looks the same as an empty list.
    QMap<QString, QStringList> found;
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    GError* failure = nullptr;
    if (g_bookmark_file_load_from_file(bookmarks, platform::encodeFileName(file).constData(),
                                       &failure)) {
        gsize count = 0;
        gchar** uris = g_bookmark_file_get_uris(bookmarks, &count);
        for (gsize i = 0; i < count; ++i) {
            // The lookup creates the key even if no names follow, so a bookmark without
            // applications still counts as present.
            QStringList& names = found[QString::fromUtf8(uris[i])];
            gchar** applications =
                g_bookmark_file_get_applications(bookmarks, uris[i], nullptr, nullptr);
            // A null array is treated as no applications, and g_strfreev accepts null as well.
            for (gchar** name = applications; name && *name; ++name)
                names.append(QString::fromUtf8(*name));
            g_strfreev(applications);
        }
        g_strfreev(uris);
    } else if (error) {
        *error = QString::fromUtf8(failure->message);
    }
    // Set only after a failed load; g_error_free must not be given null.
    if (failure)
        g_error_free(failure);
    g_bookmark_file_free(bookmarks);
    return found;
}

// Gives an empty array for a file that cannot be opened, the same as for an empty one; comparing
// with a document that has content still catches both.
QByteArray readAll(const QString& file)
{
    QFile source(file);
    return source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
}

} // namespace

class RecentFilesTest : public TarnixTest {};

// Another program's entry comes through unchanged; ours is counted up and marked visited;
// a new file gets GTK's layout with its type; the document stays well-formed XBEL.
TEST_F(RecentFilesTest, UsesAreAddedAndEverythingElseIsKept)
{
    const QString picture = path("pics/a b.png");
    const QString fresh = path("new.txt");
    const QByteArray pictureHref = platform::fileUrlFromPath(picture).toEncoded();
    const QByteArray before = gtkDocument(pictureHref);
    // A fixed time with milliseconds, so lastUsed can be compared exactly after it has been
    // written and parsed again.
    const QDateTime now = QDateTime::fromString("2025-01-02T03:04:05.678Z", Qt::ISODateWithMs);

    // The picture is already in the document and the text file is not. The text file is given
    // twice in one call, and the checks below expect that to count as a single use.
    const auto updated = RecentFiles::withUses(before,
                                               {{picture, "image/png", "eog %U"},
                                                {fresh, "text/plain", "it's \"ed\" %f"},
                                                {fresh, "text/plain", "it's \"ed\" %f"}},
                                               now);
    ASSERT_TRUE(updated);
    const QByteArray& after = *updated;

    // Another program's entry: its times, groups and applications as they were.
    EXPECT_TRUE(after.contains(
        "<bookmark href=\"file:///home/u/notes.txt\" added=\"2024-03-01T09:00:00.000001Z\" "
        "modified=\"2024-03-01T09:00:00.000001Z\" visited=\"2024-03-01T09:00:00.000001Z\">"))
        << after.toStdString();
    EXPECT_TRUE(after.contains("<bookmark:group>gedit</bookmark:group>"));

    const auto applications = applicationsByHref(after);
    EXPECT_EQ(applications.value("file:///home/u/notes.txt"), QStringList{"gedit 3 'gedit %u'"});
    // Our count goes from 4 to 5, while the other program's entry in the same bookmark keeps its 1
    // and its command.
    EXPECT_EQ(applications.value(QString::fromUtf8(pictureHref)),
              (QStringList{"eog 1 'eog %u'", "Tarnix 5 'eog %U'"}));
    const QString freshHref = QString::fromUtf8(platform::fileUrlFromPath(fresh).toEncoded());
    // The command is stored in shell single quotes. Its own apostrophe closes the quote, is
    // escaped and opens it again, so it's becomes 'it'\''s; the double quotes need nothing.
    EXPECT_EQ(applications.value(freshHref), QStringList{"Tarnix 1 'it'\\''s \"ed\" %f'"});
    EXPECT_TRUE(after.contains("<mime:mime-type type=\"text/plain\"/>"));

    const auto entries = RecentFiles::entriesOf(after);
    // Two bookmarks from the document plus the new file once, despite its two uses.
    ASSERT_EQ(entries.size(), 3u);
    // The picture and the new file share this time, so the order between them is left open; only
    // the time in front and the older entry at the end are checked.
    EXPECT_EQ(entries[0].lastUsed, now);
    EXPECT_EQ(entries[2].path, "/home/u/notes.txt") << "oldest last";
}

TEST_F(RecentFilesTest, TheFileIsMadeAndReplacedWhole)
{
    const QString file = path("share/recently-used.xbel");
    const QString used = path("used.txt");
    // The file has to exist, since existingEntries leaves out what is no longer on disk.
    writeFile(used, "x");

    // None yet: made, with the namespaces GTK declares.
    ASSERT_TRUE(RecentFiles::add({{used, "text/plain", "ed %f"}}, file));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray first = made.readAll();
    EXPECT_TRUE(first.contains(
        "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""));
    EXPECT_EQ(applicationsByHref(first).size(), 1);
    EXPECT_EQ(RecentFiles::existingEntries(file).size(), 1u);

    // Missing files are left out of what is listed, not out of the file.
    writeFile(path("gone.txt"), "x");
    // The file is there while its use is added and goes only afterwards, so the listing, not add,
    // is what has to drop it.
    ASSERT_TRUE(RecentFiles::add({{path("gone.txt"), "text/plain", "ed %f"}}, file));
    QFile::remove(path("gone.txt"));
    const auto listed = RecentFiles::existingEntries(file);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().path, used);

    // A FIFO in its place is neither read nor replaced.
    QFile::remove(file);
    // Opening a FIFO to read normally waits for a writer, so code that simply opened the list
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(platform::encodeFileName(file).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(RecentFiles::add({{used, "text/plain", "ed %f"}}, file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(RecentFiles::existingEntries(file).empty());
}

// A list GLib refuses is one GTK programs cannot read either; rewriting it would keep only our
// own uses, so it stays as it is, use after use.
TEST_F(RecentFilesTest, AListGLibCannotReadIsLeftAsItIs)
{
    const QString file = path("share/recently-used.xbel");
    const QString used = path("used.txt");
    writeFile(used, "x");
    const struct {
        const char* what;
        QByteArray document;
    } cases[] = {
        // Qt's reader takes the prefix in the declaration and refuses it on the elements it
        // would write; expat and GLib refuse the declaration.
        {"a prefix that is no XML name",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
         "xmlns:b`k=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
         "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <bookmark href=\"file:///home/u/notes.txt\" added=\"2024-03-01T09:00:00Z\" "
         "modified=\"2024-03-01T09:00:00Z\" visited=\"2024-03-01T09:00:00Z\">\n"
         "    <info><metadata owner=\"http://freedesktop.org\">"
         "<mime:mime-type type=\"text/plain\"/></metadata></info>\n"
         "  </bookmark>\n</xbel>\n"},
        {"cut short", "<xbel><bookmark href="},
    };
    for (const auto& [what, document] : cases) {
        SCOPED_TRACE(what);
        writeFile(file, document);
        // Confirms first that GLib really refuses the document; otherwise the row would not test
        // what it claims. Only the message matters, the map is dropped.
        QString refusal;
        glibApplications(file, &refusal);
        ASSERT_FALSE(refusal.isEmpty());
        // The second use meets whatever the first left behind, so a first attempt that moved the
        // list away or began a new one would show up here.
        for (int use = 0; use < 2; ++use) {
            QString error;
            EXPECT_FALSE(RecentFiles::add({{used, "text/plain", "ed %f"}}, file, &error));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(readAll(file), document);
        }
        // The list must not be set aside under another name either.
        EXPECT_FALSE(QFileInfo::exists(file + ".damaged"));
    }
}

// What we write GLib reads, with every entry another program had there, whatever prefixes the
// list was written with.
TEST_F(RecentFilesTest, WhatIsWrittenGLibReadsWithEveryOtherProgramsEntries)
{
    const QString file = path("share/recently-used.xbel");
    const QString used = path("used.txt");
    const QString picture = path("a.png");
    writeFile(used, "x");
    const QString pictureHref = QString::fromUtf8(platform::fileUrlFromPath(picture).toEncoded());
    const QString usedHref = QString::fromUtf8(platform::fileUrlFromPath(used).toEncoded());
    const QByteArray gtk = gtkDocument(pictureHref.toUtf8());
    // In the second row elements and declarations need separate replacements: "bookmark:" matches
    // the prefix on elements, but the declaration reads "bookmark=". The plain bookmark elements
    // and the namespace URIs stay as they are. replace() edits in place, so it works on a copy of
    // gtk. The third row declares no namespaces, yet the entries added to it need them.
    const struct {
        const char* what;
        QByteArray document;
    } cases[] = {
        {"GTK's prefixes", gtk},
        {"prefixes of other names", QByteArray(gtk)
                                        .replace("bookmark:", "b.k:")
                                        .replace("xmlns:bookmark=", "xmlns:b.k=")
                                        .replace("mime:", "m-t:")
                                        .replace("xmlns:mime=", "xmlns:m-t=")},
        {"no namespaces declared",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
         "  <bookmark href=\"file:///home/u/plain.txt\" added=\"2024-03-01T09:00:00Z\" "
         "modified=\"2024-03-01T09:00:00Z\" visited=\"2024-03-01T09:00:00Z\"/>\n</xbel>\n"},
    };
    for (const auto& [what, document] : cases) {
        SCOPED_TRACE(what);
        writeFile(file, document);
        QString error;
        // A snapshot of what GTK programs see before anything is added; the loop below measures
        // the result against it.
        const auto before = glibApplications(file, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(RecentFiles::add({{used, "text/plain", "ed %f"}}, file, &error))
            << error.toStdString();
        // A second round, so that a list we have written ourselves is read and extended too. The
        // used file is already in it by now, while the picture is new only in the row without
        // namespaces.
        ASSERT_TRUE(RecentFiles::add(
            {{picture, "image/png", "eog %U"}, {used, "text/plain", "ed %f"}}, file, &error))
            << error.toStdString();
        const auto after = glibApplications(file, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Checked in one direction only, as our own files and application name are expected to
        // come on top of the old ones.
        for (auto entry = before.begin(); entry != before.end(); ++entry) {
            ASSERT_TRUE(after.contains(entry.key())) << entry.key().toStdString();
            for (const QString& name : entry.value())
                EXPECT_TRUE(after[entry.key()].contains(name)) << name.toStdString();
        }
        EXPECT_TRUE(after.value(usedHref).contains(RecentFiles::applicationName));
        EXPECT_TRUE(after.value(pictureHref).contains(RecentFiles::applicationName));
        // Our reader and GLib's must agree on the number of bookmarks. It is 3 in each row: the
        // one already there for another file, the picture and the used file. A second bookmark for
        // the repeated use would break this.
        EXPECT_EQ(RecentFiles::entriesOf(readAll(file)).size(), size_t(after.size()));
    }
}

// The "Recent" place: a link to each recent file that still exists, timed by its last use;
// links of files no longer listed go, a file of the user's own put there stays.
TEST_F(RecentFilesTest, TheRecentPlaceHoldsALinkToEachRecentFile)
{
    const QString folder = path("Recent");
    writeFile(path("a/same.txt"), "a");
    writeFile(path("b/same.txt"), "b");
    writeFile(path("c.txt"), "c");
    const QDateTime older = QDateTime::fromString("2024-01-01T00:00:00Z", Qt::ISODate);
    const QDateTime newer = QDateTime::fromString("2024-06-01T00:00:00Z", Qt::ISODate);
    // Two files from different folders share a name, so their links would collide in the one
    // folder. The times differ to show later that a link takes its own entry's time.
    const std::vector<RecentFiles::Entry> entries{
        {path("a/same.txt"), newer}, {path("b/same.txt"), older}, {path("c.txt"), older}};
    // The result tells whether the folder changed, which is why the same call right after it must
    // give false.
    EXPECT_TRUE(platform::RecentFilesFolder::refresh(entries, folder));
    // As it was: nothing to tell anyone.
    EXPECT_FALSE(platform::RecentFilesFolder::refresh(entries, folder));
    QDir dir(folder);
    // QDir::System makes dangling links show up as well. Of the two equal names the first entry
    // keeps same.txt and the second gets a number before the suffix; a space sorts before a dot,
    // so "same 2.txt" comes first.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"c.txt", "same 2.txt", "same.txt"}));
    EXPECT_EQ(QFileInfo(folder + "/same.txt").symLinkTarget(), path("a/same.txt"));
    // lstat reads the link itself; stat would follow it and give the time of the target file. The
    // comparison is in whole seconds.
    struct stat facts {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder + "/same.txt").constData(), &facts), 0);
    EXPECT_EQ(qint64(facts.st_mtim.tv_sec), newer.toSecsSinceEpoch());

    writeFile(folder + "/mine.txt", "the user's own");
    // Two changes in one call: both links named same go, as their files are no longer listed, and
    // the link to c.txt moves from the older time to the newer one.
    EXPECT_TRUE(platform::RecentFilesFolder::refresh({{path("c.txt"), newer}}, folder));
    // Only a file used anew retimes its link; the user's own file changes nothing.
    EXPECT_FALSE(platform::RecentFilesFolder::refresh({{path("c.txt"), newer}}, folder));
    // Going back to an earlier time counts as a change too, so the times are compared for
    // difference and not for being newer.
    EXPECT_TRUE(platform::RecentFilesFolder::refresh({{path("c.txt"), older}}, folder));
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"c.txt", "mine.txt"}));
}
