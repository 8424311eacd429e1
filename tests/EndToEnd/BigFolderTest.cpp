#include "EndToEnd/EndToEndFixture.h"

#include <QDir>

namespace {

class BigFolderTest : public EndToEndFixture {
protected:
    // What the active pane of `window` has selected, as Ctrl+C puts it on the clipboard (a list
    // pane keeps no selection in its saved workspace).
    QStringList copiedSelection(const QString& window)
    {
        return press(window, {QStringLiteral("ctrl+c")}) ? clipboardPaths() : QStringList();
    }
};

// Thousands of files copied from one pane into the folder the next pane shows all arrive with
// their contents, and the source pane keeps every one of them selected meanwhile.
TEST_F(BigFolderTest, ACopyIntoAShownFolderArrivesWholeAndTheSourceStaysSelected)
{
    constexpr int kCount = 3000;
    const QString from = makeFolderOfFiles(QStringLiteral("from"), kCount);
    const QString to = home() + QStringLiteral("/to");
    QDir().mkpath(to);
    const QString window = startOn({from, to});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_EQ(selectAllRows(window, from, kCount).size(), kCount);
    ASSERT_TRUE(clickPane(window, 2));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+v")}));

    const auto allArrived = [&] {
        const QStringList names = QDir(to).entryList(QDir::Files);
        if (names.size() != kCount)
            return false;
        for (const QString& name : names)
            if (contentOf(to + '/' + name) != contentOf(from + '/' + name))
                return false;
        return true;
    };
    EXPECT_TRUE(waitUntil(allArrived, 180000)) << QDir(to).entryList(QDir::Files).size();
    // Every copy is a row of the target pane (still the active one): Ctrl+A, Ctrl+C there
    // replaces the source's names on the clipboard with the target's. On a loaded machine the
    // last rows can still be on their way when the last file lands, so Ctrl+A is pressed again
    // until they are in, as a user would.
    EXPECT_EQ(selectAllRows(window, to, kCount).size(), kCount) << "rows in the target";
    // The source's selection is read after a Ctrl+click on one of its rows, which makes the
    // pane active and leaves every other row as it was.
    const QRect source = paneFrame(window, 1);
    ASSERT_TRUE(xdo().run({QStringLiteral("keydown"), QStringLiteral("ctrl")}));
    const bool clicked =
        xdo().click(window, source.center().x(), source.top() + source.height() / 2);
    ASSERT_TRUE(xdo().run({QStringLiteral("keyup"), QStringLiteral("ctrl")}) && clicked);
    QStringList selected;
    EXPECT_TRUE(waitUntil([&] {
        selected = copiedSelection(window);
        return selected.size() == kCount - 1 && selected.front().startsWith(from + '/');
    })) << selected.size()
        << " selected in the source";
}

// In a folder of 20,000 files, a name typed at a typist's pace selects its file.
TEST_F(BigFolderTest, TypingANameSelectsItsFileAmongTwentyThousand)
{
    const QString folder = makeFolderOfFiles(QStringLiteral("big"), 20000);
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(type(window, QStringLiteral("file-19999"), 150));
    QStringList selected;
    EXPECT_TRUE(waitUntil([&] {
        return (selected = copiedSelection(window)) == QStringList{folder + "/file-19999.txt"};
    })) << selected.join(',').toStdString();
}

} // namespace
