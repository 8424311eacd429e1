#include "Core/VKLConf.h"
#include "Core/VKLTarnixData.h"
#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QUrl>

namespace {

const QString kDefault = QStringLiteral("Default");

class PaneRestartTest : public EndToEndFixture {
protected:
    static QJsonObject pane(const QJsonObject& workspace, int index)
    {
        return workspace.value(QStringLiteral("vd%1").arg(index)).toObject();
    }

    static QStringList strings(const QJsonObject& record, const char* key)
    {
        QStringList values;
        for (const QJsonValue& value : record.value(QLatin1String(key)).toArray())
            values << value.toString();
        return values;
    }

    // The workspace the program opens at its start: the first pane a list with an open folder
    // and a history of two, the second a column browser with a selection two levels down.
    void writeWorkspace()
    {
        VKLSpaceData list;
        list.viewType = 2;
        list.histories = {hist(), top()};
        list.historyIndex = 1;
        list.root = top();
        list.expands = QStringList{inner()};
        VKLSpaceData columns;
        columns.viewType = 3;
        columns.histories = {cols()};
        columns.historyIndex = 0;
        columns.root = cols();
        columns.selections = QStringList{leaf()};
        // By name, so that a link named before its target is listed before it.
        columns.sortColumn = QStringLiteral("Name");
        columns.sortAscend = true;
        VKLSpaceData plain;
        plain.histories = {home()};
        plain.root = home();
        VKLTarnixData data;
        data.frame = QRectF(0, 0, 0, 0);
        data.sidebarWidth = VKLConf::sidebarDefaultWidth;
        data.layoutId = 0;
        data.panes = {list, columns, plain, plain};
        const QString file = workspaceFile(kDefault);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_GT(out.write(data.encode()), 0);
    }

    // What the window saves shows the open folder, the history and the column selection.
    bool showsAllThree(const QString& window)
    {
        return waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
            const QJsonObject first = pane(saved, 1);
            const QJsonObject second = pane(saved, 2);
            return strings(first, "expands").contains(inner()) &&
                   strings(first, "histories") == QStringList({hist(), top()}) &&
                   first.value(QStringLiteral("historyIndex")).toInt() == 1 &&
                   strings(second, "selections") == QStringList{leaf()};
        });
    }

    void quitFrom(const QString& window)
    {
        ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
        ASSERT_TRUE(waitForExit());
    }

    QString hist() const { return home() + QStringLiteral("/Hist"); }
    QString top() const { return home() + QStringLiteral("/Top"); }
    QString inner() const { return top() + QStringLiteral("/Inner"); }
    QString cols() const { return home() + QStringLiteral("/Cols"); }
    QString leaf() const { return cols() + QStringLiteral("/Sub/Leaf"); }
};

// A list with an open folder, a column selection and a history survive a quit and a new start;
// then Back shows the folder before, with its rows.
TEST_F(PaneRestartTest, PanesComeBackAsTheyWereAndGoBack)
{
    makeFile(QStringLiteral("Hist/earlier.txt"), "x");
    makeFile(QStringLiteral("Top/Inner/Deep/file.txt"), "x");
    makeFile(QStringLiteral("Top/top.txt"), "x");
    makeFile(QStringLiteral("Cols/Sub/Leaf/leaf.txt"), "x");
    writeWorkspace();
    launch();
    QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showsAllThree(window)) << "the first start lost the panes' state";
    quitFrom(window);

    launch();
    window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(showsAllThree(window)) << "the panes did not come back as they were";

    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+bracketleft")}));
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
        return paneRoot(saved, 1) == hist() &&
               pane(saved, 1).value(QStringLiteral("historyIndex")).toInt() == 0;
    }));
    // The folder's rows, not a message, take the pane.
    EXPECT_FALSE(selectAllAndFindRow(window, 1).isEmpty()) << "Back shows no rows";
    quitFrom(window);
}

// A file two levels down, chosen in a column pane by its keys, is selected again after a quit
// and a new start, with its preview column, although a link to its folder is listed before the
// folder: the saved selection and the live one, as Ctrl+C copies it, are the file, not its
// folder, and the pane looks as it does when the user goes back to the folder and on to the file
// by keys. Tab takes the keys from the first pane to it (Alt with an arrow is Back and Forward,
// as in the desktop's file managers).
TEST_F(PaneRestartTest, AColumnPaneComesBackWithItsFileSelected)
{
    makeFile(QStringLiteral("Hist/earlier.txt"), "x");
    makeFile(QStringLiteral("Top/Inner/Deep/file.txt"), "x");
    makeFile(QStringLiteral("Top/top.txt"), "x");
    const QString file = leaf() + QStringLiteral("/leaf.txt");
    makeFile(QStringLiteral("Cols/Sub/Leaf/leaf.txt"), "the preview's text\n");
    // By name, "Link-to-Sub" is listed before "Sub".
    ASSERT_TRUE(QFile::link(QStringLiteral("Sub"), cols() + QStringLiteral("/Link-to-Sub")));
    writeWorkspace();
    launch();
    QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showsAllThree(window));
    // The column pane's selection is the folder the workspace gave it, once its columns are
    // listed (Ctrl+C copies it then); the user goes on to the file inside it.
    ASSERT_TRUE(press(window, {QStringLiteral("Tab")}));
    ASSERT_TRUE(waitUntil([&] {
        return press(window, {QStringLiteral("ctrl+c")}) &&
               QUrl(clipboardText(QStringLiteral("text/uri-list")).trimmed()).toLocalFile() ==
                   leaf();
    }));
    ASSERT_TRUE(press(window, {QStringLiteral("Right")}));
    const auto selectsFile = [&](const QJsonObject& saved) {
        return strings(pane(saved, 2), "selections") == QStringList{file};
    };
    ASSERT_TRUE(waitForSavedWorkspace(window, kDefault, selectsFile))
        << strings(pane(readWorkspace(kDefault), 2), "selections").join(',').toStdString();
    quitFrom(window);

    launch();
    window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitForSteadyScreen());
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, selectsFile))
        << "saved after the start: "
        << strings(pane(readWorkspace(kDefault), 2), "selections").join(',').toStdString();
    ASSERT_TRUE(press(window, {QStringLiteral("Tab")}));
    QString copied;
    EXPECT_TRUE(waitUntil([&] {
        if (!press(window, {QStringLiteral("ctrl+c")}))
            return false;
        copied = QUrl(clipboardText(QStringLiteral("text/uri-list")).trimmed()).toLocalFile();
        return copied == file;
    })) << "the pane has selected "
        << copied.toStdString();

    // On the screen: the columns, the file's selected row in the last one and its preview are
    // what Left (to the folder) and Right (to its only file) show.
    const QRect area = paneFrame(window, 2).translated(xdo().geometry(window).topLeft());
    ASSERT_FALSE(area.isEmpty());
    ASSERT_TRUE(waitForSteadyScreen());
    const QImage restored = grabScreen().copy(area);
    QImage before = grabScreen();
    ASSERT_TRUE(press(window, {QStringLiteral("Left")}));
    ASSERT_TRUE(waitForScreenChange(before)) << "Left changed nothing: no file was selected";
    ASSERT_TRUE(waitForSteadyScreen());
    before = grabScreen();
    ASSERT_TRUE(press(window, {QStringLiteral("Right")}));
    ASSERT_TRUE(waitForScreenChange(before));
    ASSERT_TRUE(waitForSteadyScreen());
    EXPECT_TRUE(grabScreen().copy(area) == restored)
        << "the restored pane does not show the file selected with its preview";
    EXPECT_TRUE(waitUntil([&] {
        return press(window, {QStringLiteral("ctrl+c")}) &&
               QUrl(clipboardText(QStringLiteral("text/uri-list")).trimmed()).toLocalFile() == file;
    }));
    quitFrom(window);
}

} // namespace
