/*
 * Drops links, files and entries on the shown folder and checks what ends up on disk. A dropped
 * web link is written straight away as a .webloc file whose name is made from the link's title,
 * while a dropped file becomes a task that has to be waited for. Drops that would put a folder
 * into itself are refused before a task starts.
 */
#include "SpaceView/VKLSpaceDrop.h"

#include "Platform/Desktop/VKLPasteboardType.h"
#include "Platform/Files/FileName.h"
#include "SpaceCommandTestSupport.h"
#include "SpaceView/VKLLinkFile.h"

#include <QMimeData>
#include <climits>

using namespace tarnix::test;

namespace {

class SpaceDropTest : public SpaceCommandTest {
protected:
    // A browser's drag of one link with its title, the title as UTF-16 as browsers send it.
    static std::unique_ptr<QMimeData> linkDrag(const QString& url, const QString& title)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl(url)});
        const QString mozUrl = url + '\n' + title;
        // The size is in bytes, two for each UTF-16 unit; passing mozUrl.size() alone would cut
        // the data in half. QByteArray copies the buffer, so mozUrl may go out of scope
        // afterwards.
        data->setData(VKLPasteboardType::urlName,
                      QByteArray(reinterpret_cast<const char*>(mozUrl.utf16()), mozUrl.size() * 2));
        return data;
    }

    // Without a target the drop goes to the shown folder r. The dragged entries are passed beside
    // the mime data, so a test can give either one alone.
    bool drop(const QMimeData& data, const VKLFileEntryPtr& target = nullptr,
              const std::vector<VKLFileEntryPtr>* dragged = nullptr)
    {
        return VKLSpaceDrop(content).performDrop({&data, Qt::CopyAction | Qt::MoveAction}, dragged,
                                                 target);
    }
};

} // namespace

TEST_F(SpaceDropTest, HostileLinkTitlesBecomePlainNamesThatFit)
{
    struct Case {
        QString title;
        QString name;
    };
    // Slashes and the NUL become "-", line breaks and tabs become spaces, and outer blanks are
    // trimmed. A title that leaves nothing, "." or ".." falls back to "Link". The NUL is added as
    // a QChar because a string literal would end at it.
    const QList<Case> cases = {
        {"Tarnix news", "Tarnix news.webloc"},
        {"../../.bashrc", "..-..-.bashrc.webloc"},
        {"a/b", "a-b.webloc"},
        {"/", "-.webloc"},
        {QString("nul") + QChar(u'\0') + "byte", "nul-byte.webloc"},
        {"", "Link.webloc"},
        {".", "Link.webloc"},
        {"..", "Link.webloc"},
        {"two\nlines\tand a tab\r", "two lines and a tab.webloc"},
        {" \n ", "Link.webloc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VKLLinkFile::fileName(c.title), c.name) << c.title.toStdString();

    // Cut between characters (two bytes each here), leaving room for a counter.
    const QString name = VKLLinkFile::fileName(QString(300, QChar(0xe9)));
    // With a NAME_MAX of 255, the counter's 9 bytes and the extension's 7 leave 239 for the title.
    // That holds 119 characters of two bytes, 238 in all, so the name comes to 254: over 253, yet
    // within the limit.
    const QByteArray bytes = platform::encodeFileName(name + " 99999999");
    EXPECT_LE(bytes.size(), NAME_MAX);
    EXPECT_GT(bytes.size(), NAME_MAX - 2);
    EXPECT_TRUE(name.endsWith(QChar(0xe9) + QString(".webloc")));
}

TEST_F(SpaceDropTest, ADroppedLinkBecomesAPropertyListBesideAnyLinkOfThatName)
{
    // The title's slash would lead out of r if it were kept. The same link is dropped twice, so
    // the second file needs another name.
    const auto data = linkDrag("https://example.com/a?b=1&c=<2>", "../Example");
    ASSERT_TRUE(drop(*data));
    ASSERT_TRUE(drop(*data));

    QFile first(path("r/..-Example.webloc"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray xml = first.readAll();
    EXPECT_TRUE(xml.contains("<plist version=\"1.0\">"));
    EXPECT_TRUE(xml.contains("<key>URL</key>"));
    // The URL's encoding turns the angle brackets into %3C and %3E; the ampersand stays in the URL
    // and is escaped for XML.
    EXPECT_TRUE(xml.contains("<string>https://example.com/a?b=1&amp;c=%3C2%3E</string>"))
        << xml.toStdString();
    QFile second(path("r/..-Example 2.webloc"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), xml);
    // This is the folder above r, where a title taken as a path would have put the file.
    EXPECT_FALSE(QFile::exists(path("..-Example.webloc")));
}

TEST_F(SpaceDropTest, ADropOntoALinkToAFolderGoesIntoTheFolder)
{
    ASSERT_TRUE(QFile::link(path("r/dest"), path("r/shortcut")));
    writeFile(path("outside/f.txt"), "f");
    showRoot();
    entry("r/shortcut")->prepareExtra(); // reads where the link leads
    QMimeData data;
    data.setUrls({platform::fileUrlFromPath(path("outside/f.txt"))});
    ASSERT_TRUE(drop(data, entry("r/shortcut")));
    ASSERT_TRUE(lastTask());
    // The task already names the real folder, not r/shortcut/f.txt.
    EXPECT_EQ(lastTask()->items.front()->to, path("r/dest/f.txt"));
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QFileInfo(path("r/dest/f.txt")).isFile());
    EXPECT_TRUE(QFileInfo(path("r/shortcut")).isSymLink());
}

TEST_F(SpaceDropTest, NothingIsDroppedIntoItselfOrIntoAFile)
{
    QMimeData data;
    // r is the parent of the target, so this would move a folder into its own child.
    data.setUrls({platform::fileUrlFromPath(path("r"))});
    EXPECT_FALSE(drop(data, entry("r/dest")));
    const std::vector<VKLFileEntryPtr> dragged{entry("r/dest")};
    // Empty mime data leaves the dragged entries as the only thing there is to drop.
    QMimeData none;
    EXPECT_FALSE(drop(none, entry("r/dest"), &dragged));
    EXPECT_FALSE(drop(none, entry("r/a.txt")));
    EXPECT_FALSE(lastTask());
}
