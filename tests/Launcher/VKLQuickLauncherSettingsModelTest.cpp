/*
 * Checks the table model of the quick launcher settings: its rows, the reordering by drag and
 * drop, and adding, editing and removing launchers. The model works on the group of the shared
 * manager, and a change has to reach the model's list, the manager's list and the file, followed
 * by one quickLaunchersChanged signal. The helpers commands() and storedCommands() and the counter
 * m_posts look at each of these places. A test calls useLaunchers first, which fills the manager
 * and lets the model read it.
 */
#include "Launcher/VKLQuickLauncherSettingsModel.h"

#include "Launcher/VKLLauncherChanges.h"
#include "Launcher/VKLQuickLauncherManager.h"
#include "Support/InstallFake.h"
#include "Support/LogCapture.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

namespace {

using Model = VKLQuickLauncherSettingsModel;

class VKLQuickLauncherSettingsModelTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_alerts = &tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        // The sender is shared beyond this fixture; with m_context as the receiver the connection
        // ends with the test and the lambda cannot touch a destroyed fixture.
        QObject::connect(&VKLLauncherChanges::shared(), &VKLLauncherChanges::quickLaunchersChanged,
                         &m_context, [this] { ++m_posts; });
    }

    // Launchers "0" … "n-1" (by their command) in the manager, shown by the model.
    void useLaunchers(int count)
    {
        // Written straight into the manager, so no file appears and nothing is announced; the
        // tests below count from that state.
        auto& apps = VKLQuickLauncherManager::shared().appGroup().apps;
        apps.clear();
        for (int i = 0; i < count; ++i) {
            auto launcher = std::make_shared<VKLQuickLauncher>();
            launcher->cmd = QString::number(i);
            apps.push_back(launcher);
        }
        // The list was changed without the model, which has to read it again.
        m_model.reload();
    }
    static QString commands(const std::vector<VKLQuickLauncherPtr>& apps)
    {
        QStringList list;
        for (const auto& app : apps)
            list.append(app->cmd);
        return list.join(QLatin1Char(' '));
    }
    // What the file holds, read by a manager of its own.
    static QString storedCommands()
    {
        VKLQuickLauncherManager reader;
        reader.load();
        return commands(reader.appGroup().apps);
    }
    // Drags the rows and drops them in the gap above `gap`.
    bool drag(const QList<int>& rows, int gap)
    {
        QModelIndexList indexes;
        for (int row : rows)
            indexes.append(m_model.index(row));
        // mimeData hands its result over to the caller, so it is owned here.
        std::unique_ptr<QMimeData> data(m_model.mimeData(indexes));
        // An invalid parent means a drop between rows. The row is the number of the gap: 0 is
        // above the first row, and the row count is below the last.
        return m_model.dropMimeData(data.get(), Qt::MoveAction, gap, 0, {});
    }

    Model m_model;
    tarnix::test::RecordingAlertPresenter* m_alerts = nullptr;
    QObject m_context;
    int m_posts = 0;
};

TEST_F(VKLQuickLauncherSettingsModelTest, DragsMoveTheRowsAsABlockIntoTheGap)
{
    struct Case {
        QList<int> rows;
        int gap;
        QString order;
    };
    // For rows 0 and 2 and gap 4, both rows stand above the gap. Taken out, they leave 1 3 4, and
    // the block goes in at 4 - 2 = 2, which gives 1 3 0 2 4.
    const Case cases[] = {
        {{0, 2}, 4, "1 3 0 2 4"}, // the gap moves up once for each dragged row above it
        {{3}, 1, "0 3 1 2 4"},
        {{2}, 2, "0 1 2 3 4"},    // onto its own gap: unchanged, still saved and announced
        {{4, 1}, 0, "1 4 0 2 3"}, // in table order, whatever order they were picked in
        {{0}, 5, "1 2 3 4 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.toStdString());
        useLaunchers(5);
        // The counter runs on through the cases, so each one compares with its own start.
        const int posts = m_posts;
        ASSERT_TRUE(drag(c.rows, c.gap));
        EXPECT_EQ(commands(m_model.apps()), c.order);
        EXPECT_EQ(commands(VKLQuickLauncherManager::shared().appGroup().apps), c.order);
        EXPECT_EQ(storedCommands(), c.order);
        EXPECT_EQ(m_posts, posts + 1);
    }
    // The table shows the new order once the view has finished the drop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_model.index(0).data(Model::CommandRole) == "1"; }));
}

TEST_F(VKLQuickLauncherSettingsModelTest, OnlyItsOwnDragsDropAndOnlyBetweenRows)
{
    useLaunchers(3);
    // The tester checks the model's indexes and signals against Qt's rules while the test runs.
    QAbstractItemModelTester tester(&m_model);
    // Shows the same launchers as m_model, so its drag can only be told apart by the model it came
    // from, not by its content.
    Model other;
    other.reload();
    std::unique_ptr<QMimeData> own(m_model.mimeData({m_model.index(0)}));
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0)}));
    QMimeData text;
    text.setText("0");
    // With three rows the gaps are 0 to 3: gap 3, below the last row, is allowed, and gap 4
    // further down is refused.
    EXPECT_TRUE(m_model.canDropMimeData(own.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_FALSE(m_model.canDropMimeData(foreign.get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_FALSE(m_model.canDropMimeData(&text, Qt::MoveAction, 1, 0, {}));
    // Row and column -1 with a valid parent is how Qt reports a drop onto an item.
    EXPECT_FALSE(m_model.canDropMimeData(own.get(), Qt::MoveAction, -1, -1, m_model.index(1)));
    EXPECT_FALSE(m_model.canDropMimeData(own.get(), Qt::CopyAction, 1, 0, {}));
    EXPECT_FALSE(m_model.canDropMimeData(own.get(), Qt::MoveAction, 4, 0, {}));
    // A refused drop must have no effect at all: no signal and no file.
    EXPECT_FALSE(m_model.dropMimeData(foreign.get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_EQ(m_posts, 0);
    EXPECT_FALSE(QFile::exists(VKLQuickLauncherManager::shared().configFile()));
}

TEST_F(VKLQuickLauncherSettingsModelTest, RowsShowTheLauncherAndChangesAreStoredOnce)
{
    useLaunchers(4);
    QAbstractItemModelTester tester(&m_model);
    auto launcher = std::make_shared<VKLQuickLauncher>();
    launcher->type = VKLAppType::service;
    launcher->cmd = "tool.desktop/edit";
    launcher->files = QStringList{"$selections", "/tmp/a b"};
    launcher->args = QStringList{"-v", "--new"};
    EXPECT_EQ(m_model.addLauncher(launcher), 4);
    EXPECT_EQ(m_posts, 1);
    EXPECT_EQ(storedCommands(), "0 1 2 3 tool.desktop/edit");
    // The manager holds the very same object, not a copy; the edit below depends on that.
    EXPECT_EQ(VKLQuickLauncherManager::shared().appGroup().apps.back(), launcher);

    const QModelIndex row = m_model.index(4);
    EXPECT_EQ(row.data(Qt::DisplayRole), QString()); // no name
    EXPECT_EQ(row.data(Model::AppTypeRole), VKLAppTypes::title(VKLAppType::service));
    EXPECT_EQ(row.data(Model::CommandRole), "tool.desktop/edit");
    EXPECT_EQ(row.data(Model::OpenFilesRole), "$selections\n/tmp/a b");
    // Files are joined with line breaks, arguments with spaces.
    EXPECT_EQ(row.data(Model::ArgumentsRole), "-v --new");
    EXPECT_EQ(m_model.index(0).data(Model::OpenFilesRole), QString()); // none: empty

    // An edit changes the shared launcher in place; the model stores it and shows it again.
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    // Setting the name alone stores and announces nothing; that happens in launcherEdited.
    launcher->name = "Tool";
    m_model.launcherEdited(launcher);
    EXPECT_EQ(m_posts, 2);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front().front().toModelIndex().row(), 4);
    EXPECT_EQ(row.data(Qt::DisplayRole), "Tool");

    // The row numbers all refer to the table before the removal, so rows 0, 2 and 4 of five leave
    // 1 and 3.
    m_model.removeLaunchers({0, 2, 4});
    EXPECT_EQ(m_posts, 3);
    EXPECT_EQ(commands(m_model.apps()), "1 3");
    EXPECT_EQ(storedCommands(), "1 3");
    // An empty selection is no change and is not announced.
    m_model.removeLaunchers({});
    EXPECT_EQ(m_posts, 3);
    // Two rows are left, so 2 is the first number past the end; numbers outside the table give
    // null.
    EXPECT_EQ(m_model.launcherAt(2), nullptr);
    EXPECT_EQ(m_model.launcherAt(-1), nullptr);
    EXPECT_TRUE(m_alerts->messages.empty());
}

TEST_F(VKLQuickLauncherSettingsModelTest, AFileThatCannotBeWrittenIsAnAlertAndTheChangeStays)
{
    useLaunchers(2);
    makeDir(VKLQuickLauncherManager::shared().configFile()); // a folder where the file goes
    tarnix::test::LogCapture log;
    // The save fails, but the removal is not taken back: the user gets an alert and the manager
    // keeps the shorter list.
    m_model.removeLaunchers({0});
    ASSERT_EQ(m_alerts->messages.size(), 1u);
    EXPECT_FALSE(m_alerts->messages.front().informativeText.isEmpty());
    EXPECT_EQ(commands(VKLQuickLauncherManager::shared().appGroup().apps), "1");
    EXPECT_EQ(m_posts, 1); // the toolbars still show this run's launchers
}

} // namespace
