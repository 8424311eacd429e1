#include "Tools/VKLSearchQuery.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLTarnixData.h"
#include "Platform/Desktop/FileIcons.h"
#include "Support/InstallFake.h"
#include "Support/RecordingWorkspaceOpener.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using tarnix::test::TarnixTest;

namespace {

class VKLSearchQueryTest : public TarnixTest {
protected:
    QSet<QString> search(VKLSearchQuery& query, const QString& text, const QStringList& scopes)
    {
        query.startSearch(text, scopes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !query.isGathering(); }, 10000));
        QSet<QString> names;
        for (int row = 0; row < query.model()->rowCount(); ++row)
            names.insert(query.model()->index(row).data().toString());
        return names;
    }
};

} // namespace

TEST_F(VKLSearchQueryTest, PatternsFromTheTypedText)
{
    const struct {
        QString text;
        std::optional<QString> pattern;
    } cases[] = {
        {" report ", "*report*"}, {"rep*rt", "rep*rt"}, {"  \n", std::nullopt}, {"a?c", "*a?c*"}};
    for (const auto& c : cases)
        EXPECT_EQ(VKLSearchQuery::namePattern(c.text), c.pattern) << qPrintable(c.text);
}

TEST_F(VKLSearchQueryTest, FindsByNameAndStartsOverOnEveryText)
{
    writeFile(path("s/Annual Report.pdf"));
    writeFile(path("s/Résumé.pdf"));
    writeFile(path("s/repairt"));
    writeFile(path("s/.hidden/report.txt"));
    VKLSearchQuery query;
    QAbstractItemModelTester tester(query.model());
    EXPECT_EQ(search(query, " report ", {path("s")}), QSet<QString>{"Annual Report.pdf"});
    EXPECT_EQ(search(query, "resume", {path("s")}), QSet<QString>{"Résumé.pdf"});
    EXPECT_EQ(search(query, "rep*rt", {path("s")}), QSet<QString>{"repairt"});

    // A blank text clears the rows and starts nothing.
    QSignalSpy gathering(&query, &VKLSearchQuery::gatheringChanged);
    query.startSearch("   ", {path("s")});
    EXPECT_EQ(query.model()->rowCount(), 0);
    EXPECT_FALSE(query.isGathering());
    EXPECT_TRUE(gathering.isEmpty());

    // A second text while the first gathers: only the second's rows.
    query.startSearch("r", {path("s")});
    EXPECT_EQ(search(query, "re", {path("s")}),
              (QSet<QString>{"Annual Report.pdf", "Résumé.pdf", "repairt"}));
}

// More hits than the rows taken in one turn of the event loop, from scopes that overlap (one
// lies in the other): every hit becomes one row, and the search ends only once all are rows.
TEST_F(VKLSearchQueryTest, ManyHitsFromOverlappingScopesAllAppearOnce)
{
    constexpr int kPerFolder = 5000;
    for (const char* folder : {"many/a", "many/b"}) {
        makeDir(path(folder));
        for (int index = 0; index < kPerFolder; ++index)
            writeFile(path(QStringLiteral("%1/hit %2").arg(folder).arg(index)));
    }
    VKLSearchQuery query;
    QAbstractItemModelTester tester(query.model());
    int rowsWhenDone = -1;
    QObject::connect(&query, &VKLSearchQuery::gatheringChanged, [&](bool gathering) {
        if (!gathering)
            rowsWhenDone = query.model()->rowCount();
    });
    search(query, "hit", {path("many"), path("many/a")});
    const VKLSearchResultsModel& model = *query.model();
    EXPECT_EQ(rowsWhenDone, 2 * kPerFolder);
    QSet<QString> paths;
    for (int row = 0; row < model.rowCount(); ++row)
        paths.insert(*model.path(row));
    EXPECT_EQ(paths.size(), 2 * kPerFolder);
    EXPECT_EQ(model.rowCount(), 2 * kPerFolder);
}

// A found folder (or a link to one) is drawn as a folder, whatever its name says; a file by its
// name's type. The kind comes with the hit from the walk, so a row drawn once its item is gone
// (nothing left to read) still shows a folder as one.
TEST_F(VKLSearchQueryTest, FoundFoldersGetTheFolderIconFromTheWalk)
{
    makeDir(path("found/holiday.png"));
    writeFile(path("found/beach.png"), "png");
    ASSERT_TRUE(QFile::link(path("found/holiday.png"), path("found/linked.png")));
    // A theme of two icons, each one colour: a folder and a plain file.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeName(theme);
        QIcon::setThemeSearchPaths(searchPaths);
    });
    makeDir(path("icons/kinds/16x16/any"));
    writeFile(path("icons/kinds/index.theme"), "[Icon Theme]\nName=kinds\nDirectories=16x16/any\n\n"
                                               "[16x16/any]\nSize=16\nType=Fixed\n");
    for (const auto& [name, colour] :
         {std::pair("folder", Qt::red), std::pair("text-x-generic", Qt::blue)}) {
        QImage glyph(16, 16, QImage::Format_ARGB32);
        glyph.fill(colour);
        ASSERT_TRUE(glyph.save(path("icons/kinds/16x16/any/") + name + ".png"));
    }
    QIcon::setThemeSearchPaths({path("icons")});
    QIcon::setThemeName("kinds");
    VKLSearchQuery query;
    ASSERT_EQ(search(query, ".png", {path("found")}),
              (QSet<QString>{"holiday.png", "beach.png", "linked.png"}));
    QDir(path("found")).removeRecursively();
    const VKLSearchResultsModel& model = *query.model();
    const auto centre = [&](int row) {
        const QImage image = model.index(row).data(Qt::DecorationRole).value<QImage>();
        return image.isNull() ? QColor() : image.pixelColor(image.rect().center());
    };
    const auto isFolderRow = [&](int row) { return model.index(row).data() != "beach.png"; };
    // Drawn now, long after the walk: each row asks for its image as it is first drawn.
    for (int row = 0; row < model.rowCount(); ++row)
        centre(row);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = 0; row < model.rowCount(); ++row) {
                if (isFolderRow(row) && centre(row) != QColor(Qt::red))
                    return false;
            }
            return true;
        },
        5000));
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString name = model.index(row).data().toString();
        EXPECT_EQ(centre(row) == QColor(Qt::red), isFolderRow(row)) << name.toStdString();
    }
}

TEST_F(VKLSearchQueryTest, WorkspaceScopesFromTheOpenWindowOrTheFile)
{
    auto& opener = tarnix::test::installFake<tarnix::test::RecordingWorkspaceOpener>();
    // Not open, no file: the whole computer.
    EXPECT_TRUE(VKLSearchQuery::workspaceScopes("Nowhere").isEmpty());

    // Not open, a file without panes: the default folder.
    makeDir(VKLDataCenter::shared().spacePath());
    VKLTarnixData empty;
    empty.frame = QRectF(10, 20, 800, 600);
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(empty, "Bare"));
    EXPECT_EQ(VKLSearchQuery::workspaceScopes("Bare"),
              QStringList{VKLConf::defaultDirectory().value()});

    // Open: the folders its shown panes show.
    auto* window = static_cast<tarnix::test::RecordingWorkspaceWindow*>(
        opener.openWorkspaceWindow("Open", true, false));
    window->rootPaths = {path("a"), path("b")};
    EXPECT_EQ(VKLSearchQuery::workspaceScopes("Open"), (QStringList{path("a"), path("b")}));
}
