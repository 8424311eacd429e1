#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kDefault = QStringLiteral("Default");

class PaneDiskTest : public EndToEndFixture {
protected:
    // What the active pane of `window` shows, as Ctrl+A and Ctrl+C put it on the clipboard.
    QStringList copiedRows(const QString& window)
    {
        if (!press(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}))
            return {};
        QStringList paths;
        const QStringList lines =
            clipboardText(QStringLiteral("text/uri-list")).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines)
            paths.append(QUrl(line.trimmed()).toLocalFile());
        paths.sort();
        return paths;
    }

    static QStringList diskPaths(const QString& folder)
    {
        QStringList paths;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
            paths << folder + QLatin1Char('/') + name;
        return paths;
    }

    // Another program makes one file and removes another in the folder.
    static bool changeFromOutside(const QString& folder, const QString& made,
                                  const QString& removed)
    {
        QProcess shell;
        shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("touch \"$1/$2\" && rm \"$1\"/\"$3\""),
                     QStringLiteral("sh"), folder, made, removed});
        return shell.waitForFinished(10000) && shell.exitCode() == 0;
    }

    // The bottom bar of the first pane as drawn on the screen.
    QImage statusBar(const QString& window)
    {
        const QRect pane = paneFrame(window, 1);
        const QPoint origin = xdo().geometry(window).topLeft();
        const QRect band(pane.left() + 6, pane.bottom() - 20, pane.width() - 12, 14);
        return grabScreen().copy(band.translated(origin));
    }
};

// The first pane goes list → icons → columns → list and back by its keys; after every switch
// another program adds a file and removes one. Every view type then shows exactly the folder's
// files, and its bottom bar reads as it does after a Reload.
TEST_F(PaneDiskTest, ASwitchedPaneFollowsTheDiskInEveryViewType)
{
    // The folder lies on a memory file system: its free space, which the bar shows beside the
    // count, stays the same while the machine's disk fills and empties around the test.
    QTemporaryDir memory(QStringLiteral("/dev/shm/tarnix-e2e-XXXXXX"));
    ASSERT_TRUE(memory.isValid()) << "no /dev/shm to hold the folder";
    const QString folder = memory.path() + QStringLiteral("/shown");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    storeSettings({{QStringLiteral("settings_space_bottom_statusbar_visible"), true}});
    const QString window = startOn({folder});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickPane(window, 1));

    const struct {
        const char* key;
        int viewType;
    } steps[] = {{"ctrl+1", 1}, {"ctrl+3", 3}, {"ctrl+2", 2}, {"ctrl+1", 1},
                 {"ctrl+2", 2}, {"ctrl+3", 3}, {"ctrl+1", 1}, {"ctrl+2", 2}};
    QStringList removable = QDir(folder).entryList(QDir::Files, QDir::Name);
    int made = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        ASSERT_TRUE(press(window, {QString::fromLatin1(step.key)}));
        ASSERT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
            return paneViewType(saved, 1) == step.viewType;
        }));
        const QString name = QStringLiteral("new-%1.txt").arg(++made);
        ASSERT_TRUE(changeFromOutside(folder, name, removable.takeFirst()));
        removable << name;
        QStringList shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = copiedRows(window)) == diskPaths(folder); }))
            << "the pane shows " << shown.join(',').toStdString() << ", the folder holds "
            << diskPaths(folder).join(',').toStdString();
        // Everything selected, the bar counts what the view shows; a Reload, which lists the
        // folder anew, leaves it as it is.
        ASSERT_TRUE(waitForSteadyScreen());
        const QImage counted = statusBar(window);
        ASSERT_TRUE(press(window, {QStringLiteral("ctrl+r")}));
        ASSERT_TRUE(waitForSteadyScreen());
        EXPECT_EQ(statusBar(window), counted) << "the bar's count was not what the view showed";
    }
}

} // namespace
