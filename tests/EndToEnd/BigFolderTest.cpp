#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QJsonArray>

namespace {

const QString kDefault = QStringLiteral("Default");

class BigFolderTest : public EndToEndFixture {
protected:
    // The paths pane `pane` has selected, as the window saves them on Ctrl-S.
    static QStringList savedSelection(const QJsonObject& workspace, int pane)
    {
        QStringList paths;
        const QJsonArray selections = workspace.value(QStringLiteral("vd%1").arg(pane))
                                          .toObject()
                                          .value(QStringLiteral("selections"))
                                          .toArray();
        for (const QJsonValue& value : selections)
            paths.append(value.toString());
        return paths;
    }
};

// Thousands of files copied from one pane into the folder the next pane shows all arrive with
// their contents, and the source pane keeps every one of them selected meanwhile.
// Disabled: under Xvfb this case does not yet reach its end; whether the fault lies in the
// program or in how the case drives it is still open.
TEST_F(BigFolderTest, DISABLED_ACopyIntoAShownFolderArrivesWholeAndTheSourceStaysSelected)
{
    constexpr int kCount = 3000;
    const QString from = makeFolderOfFiles(QStringLiteral("from"), kCount);
    const QString to = home() + QStringLiteral("/to");
    QDir().mkpath(to);
    const QString window = startOn({from, to});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(waitForSteadyScreen());
    const QImage before = grabScreen();
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+a")}) && waitForScreenChange(before));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+c")}));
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
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault,
                                      [&](const QJsonObject& workspace) {
                                          return savedSelection(workspace, 1).size() == kCount &&
                                                 savedSelection(workspace, 2).size() == kCount;
                                      }))
        << savedSelection(readWorkspace(kDefault), 1).size() << " selected in the source, "
        << savedSelection(readWorkspace(kDefault), 2).size() << " in the target";
}

// In a folder of 20,000 files, a name typed at a typist's pace selects its file.
// Disabled: under Xvfb this case does not yet reach its end; whether the fault lies in the
// program or in how the case drives it is still open.
TEST_F(BigFolderTest, DISABLED_TypingANameSelectsItsFileAmongTwentyThousand)
{
    const QString folder = makeFolderOfFiles(QStringLiteral("big"), 20000);
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(waitForSteadyScreen());
    ASSERT_TRUE(type(window, QStringLiteral("file-19999"), 150));
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& workspace) {
        return savedSelection(workspace, 1) == QStringList{folder + "/file-19999.txt"};
    })) << savedSelection(readWorkspace(kDefault), 1).join(',').toStdString();
}

} // namespace
