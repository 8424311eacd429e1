/*
 * Checks both directions of copying files through QtClipboard. In one direction writeFileUrls
 * fills the clipboard, and the result is read back through the object's own accessors or as the
 * raw QMimeData that other programs get. In the other, a test puts QMimeData on the application's
 * clipboard itself, as a foreign program would, and asks the object what it makes of it. That
 * clipboard is shared by the whole process, so these tests first set the content they need. One
 * test leaves it alone and installs a fake behind Clipboard::general().
 */
#include "Platform/Desktop/QtClipboard.h"

#include "Platform/Desktop/Clipboard.h"
#include "Platform/Desktop/VKLPasteboardType.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Support/FakeClipboard.h"
#include "Support/TarnixTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using platform::Clipboard;
using platform::QtClipboard;
using tarnix::test::TarnixTest;

class QtClipboardTest : public TarnixTest {};

TEST_F(QtClipboardTest, CutFilesCarryTheMarkerAndCopiedFilesDoNot)
{
    QtClipboard clipboard;
    const QList<QUrl> files{QUrl::fromLocalFile(path("a b.txt")), QUrl::fromLocalFile(path("c"))};

    clipboard.writeFileUrls(files, true);
    EXPECT_EQ(clipboard.fileUrls(), files);
    EXPECT_EQ(clipboard.string(VKLPasteboardType::action), "cut");
    // Kept as a baseline: later counts are only compared with it, so how far a single write moves
    // the count stays open.
    const qint64 afterCut = clipboard.changeCount();
    EXPECT_GT(afterCut, 0);

    // The same files again, so the flag is the only difference. A marker left over from the cut
    // would make a paste move files that were merely copied.
    clipboard.writeFileUrls(files, false);
    EXPECT_EQ(clipboard.fileUrls(), files);
    EXPECT_EQ(clipboard.string(VKLPasteboardType::action), "");
    EXPECT_GT(clipboard.changeCount(), afterCut);
}

TEST_F(QtClipboardTest, AnotherProgramsCopyCountsAsAChangeAndOnlyLocalFilesAreRead)
{
    QtClipboard clipboard;
    // Starts from a cut, so that the empty marker expected at the end shows that the foreign copy
    // cleared it.
    clipboard.writeFileUrls({QUrl::fromLocalFile(path("x"))}, true);
    const qint64 before = clipboard.changeCount();

    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl("https://example.org/"), QUrl::fromLocalFile(path("y"))});
    // Goes past the QtClipboard object, so its count has to follow changes it did not make.
    // setMimeData takes ownership, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());

    EXPECT_GT(clipboard.changeCount(), before);
    EXPECT_EQ(clipboard.fileUrls(), QList<QUrl>{QUrl::fromLocalFile(path("y"))});
    EXPECT_EQ(clipboard.string(VKLPasteboardType::action), "");
}

TEST_F(QtClipboardTest, TestsCanPutAFakeInPlaceOfTheGeneralClipboard)
{
    auto fake = std::make_unique<tarnix::test::FakeClipboard>();
    // Ownership moves into setGeneral below; comparing addresses afterwards shows that general()
    // hands out this very object and not a copy or a wrapper.
    auto* raw = fake.get();
    Clipboard::setGeneral(std::move(fake));
    EXPECT_EQ(&Clipboard::general(), raw);
    Clipboard::general().writeFileUrls({QUrl::fromLocalFile(path("z"))}, true);
    EXPECT_EQ(raw->string(VKLPasteboardType::action), "cut");
    EXPECT_EQ(raw->changeCount(), 1);
}

// What the other file managers read from our clipboard, byte for byte: the URI list with CRLF
// lines, GTK's list (action, newline, URIs, nothing after the last one), KDE's cut flag and
// the paths as text.
TEST_F(QtClipboardTest, CopiedAndCutFilesAreWrittenInEveryPeersFormat)
{
    QtClipboard clipboard;
    const QString first = path("a b.txt");
    const QString second = path("ü");
    const QByteArray firstUri = QUrl::fromLocalFile(first).toEncoded();
    const QByteArray secondUri = QUrl::fromLocalFile(second).toEncoded();
    // Checks the premise first: ü is the bytes C3 BC in UTF-8, and the expected lists below are
    // built from this encoding.
    ASSERT_TRUE(secondUri.endsWith("/%C3%BC"));
    // The cut comes first, so the copy pass also shows that nothing of the cut is left.
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        clipboard.writeFileUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}, cut);
        // Fetched anew in each pass, because the clipboard owns the data and the next write
        // replaces it.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->data("text/uri-list"), firstUri + "\r\n" + secondUri + "\r\n");
        EXPECT_EQ(data->data("x-special/gnome-copied-files"),
                  QByteArray(cut ? "cut" : "copy") + "\n" + firstUri + "\n" + secondUri);
        EXPECT_EQ(data->data("x-special/mate-copied-files"),
                  data->data("x-special/gnome-copied-files"));
        // A missing format would read as an empty array, so a copy has to write "0" explicitly.
        EXPECT_EQ(data->data("application/x-kde-cutselection"), cut ? "1" : "0");
        EXPECT_EQ(data->text(), first + "\n" + second);
        EXPECT_EQ(clipboard.holdsCutFiles(), cut);
    }
}

// A name that is not UTF-8 keeps its bytes in the URI lists; as text it is its URL with those
// bytes escaped (what Dolphin writes), valid UTF-8 without a replacement character that still
// names the same file, while the other paths beside it stay plain paths.
TEST_F(QtClipboardTest, ANameThatIsNotUtf8IsTextWithoutLosingItsBytes)
{
    QtClipboard clipboard;
    // E9 announces a three-byte sequence, but a space follows, so it is not valid UTF-8; C3 BC is
    // a valid ü. One name thus holds both kinds.
    const QString odd = path(platform::decodeFileName(QByteArray("caf\xE9 \xC3\xBC.txt")));
    const QString plain = path("plain.txt");
    const QUrl oddUrl = platform::fileUrlFromPath(odd);
    ASSERT_TRUE(oddUrl.toEncoded().endsWith("/caf%E9%20%C3%BC.txt"))
        << oddUrl.toEncoded().toStdString();
    clipboard.writeFileUrls({oddUrl, QUrl::fromLocalFile(plain)}, false);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data("text/uri-list"),
              oddUrl.toEncoded() + "\r\n" + QUrl::fromLocalFile(plain).toEncoded() + "\r\n");
    const QString text = data->text();
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
    // A lone surrogate would pass the check above, but toUtf8 turns it into a replacement
    // character, so this round trip would no longer match.
    EXPECT_EQ(QString::fromUtf8(text.toUtf8()), text);
    // Only the invalid byte stays escaped: the URL's %20 and %C3%BC appear as a space and ü.
    EXPECT_EQ(lines[0], "file://" + platform::parentFolder(odd) + "/caf%E9 ü.txt");
    EXPECT_EQ(platform::pathFromFileUrl(QUrl(lines[0])), odd);
    EXPECT_EQ(lines[1], plain);
}

// The clipboard as each peer leaves it after a copy or a cut (their own bytes); the formats
// that say "cut" win, and a list only GTK's format carries is read from there.
TEST_F(QtClipboardTest, TheCutsAndCopiesOfOtherFileManagersAreReadAsTheyMeantThem)
{
    const QByteArray a = QUrl::fromLocalFile(path("a")).toEncoded();
    const QByteArray b = QUrl::fromLocalFile(path("b c")).toEncoded();
    const QList<QUrl> both{QUrl::fromLocalFile(path("a")), QUrl::fromLocalFile(path("b c"))};
    struct Case {
        const char* peer;
        QList<std::pair<QString, QByteArray>> formats;
        QList<QUrl> files;
        bool cut;
    };
    // The rows also fix the edges of parsing. A CRLF inside GTK's list, a newline after its last
    // URI and a # line in a URI list must not produce extra or altered files. Plain text counts
    // only if it begins with the header: with "see " in front, the result is no files and no cut.
    const Case cases[] = {
        {"Nautilus cut (GTK's list and text only)",
         {{"x-special/gnome-copied-files", "cut\n" + a + "\n" + b},
          {"text/plain", (path("a") + "\n" + path("b c")).toUtf8()}},
         both,
         true},
        {"Nautilus copy", {{"x-special/gnome-copied-files", "copy\n" + a + "\n" + b}}, both, false},
        {"Dolphin cut",
         {{"text/uri-list", a + "\r\n" + b + "\r\n"},
          {"application/x-kde-cutselection", "1"},
          {"text/plain", a + "\n" + b}},
         both,
         true},
        {"Dolphin copy",
         {{"text/uri-list", a + "\r\n" + b + "\r\n"}, {"application/x-kde-cutselection", "0"}},
         both,
         false},
        {"pcmanfm-qt cut",
         {{"text/uri-list", a + "\r\n" + b + "\r\n"},
          {"x-special/gnome-copied-files", "cut\n" + a + "\n" + b + "\n"},
          {"application/x-kde-cutselection", "1"},
          {"text/x-libfmqt-pid", "4242"}},
         both,
         true},
        {"Thunar cut", {{"x-special/gnome-copied-files", "cut\n" + a + "\r\n" + b}}, both, true},
        {"Caja cut",
         {{"x-special/mate-copied-files", "cut\n" + a + "\n" + b},
          {"text/uri-list", a + "\r\n" + b + "\r\n"},
          {"text/plain", (path("a") + "\n" + path("b c")).toUtf8()}},
         both,
         true},
        {"Caja's list alone",
         {{"x-special/mate-copied-files", "copy\n" + a}},
         {both.front()},
         false},
        {"Nautilus 3.30 to 3.38 cut (plain text alone)",
         {{"text/plain", "x-special/nautilus-clipboard\ncut\n" + a + "\n" + b + "\n"}},
         both,
         true},
        {"Nautilus 3.30 to 3.38 copy",
         {{"text/plain", "x-special/nautilus-clipboard\ncopy\n" + a + "\n"}},
         {both.front()},
         false},
        {"a text editor's copy that mentions the header",
         {{"text/plain", "see x-special/nautilus-clipboard\ncut\n" + a}},
         {},
         false},
        {"a cut one format does not mention",
         {{"text/uri-list", a + "\r\n"},
          {"application/x-kde-cutselection", "0"},
          {"x-special/gnome-copied-files", "cut\n" + a}},
         {both.front()},
         true},
        {"a text editor's copy of a path", {{"text/plain", path("a").toUtf8()}}, {}, false},
        {"a URI list with a comment",
         {{"text/uri-list", "# from a browser\r\n" + a + "\r\n"}},
         {both.front()},
         false},
    };
    // One object reads the rows in turn, so its answers must come from the present content, not
    // from an earlier row.
    QtClipboard clipboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        auto data = std::make_unique<QMimeData>();
        for (const auto& [format, bytes] : c.formats)
            data->setData(format, bytes);
        QGuiApplication::clipboard()->setMimeData(data.release());
        EXPECT_EQ(clipboard.fileUrls(), c.files);
        EXPECT_EQ(clipboard.holdsCutFiles(), c.cut);
    }
}
