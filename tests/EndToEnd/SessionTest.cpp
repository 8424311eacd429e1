#include "EndToEnd/EndToEndFixture.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QSet>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

const QString kDefault = QStringLiteral("Default");
// The keysyms of the keys the grab probes ask for.
constexpr quint32 kKeysymJ = 0x6a, kKeysymReturn = 0xff0d;
const QString kWorkspaceTitles = QStringLiteral("^(Default|My Workspace [0-9]+)$");

class SessionTest : public EndToEndFixture {
protected:
    // Whether some client of the display holds the key with exactly these modifiers for the
    // whole screen: a grab of our own is then refused; one granted is let go at once.
    bool keyIsGrabbed(quint32 keysym, quint16 modifiers) const
    {
        const QByteArray display = programEnvironment().value(QStringLiteral("DISPLAY")).toUtf8();
        xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            ADD_FAILURE() << "no connection to " << display.constData();
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
        free(codes);
        xcb_key_symbols_free(symbols);
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_grab_key_checked(c, 1, root, modifiers, code,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool held = error != nullptr;
        free(error);
        xcb_disconnect(c); // lets go of a grant
        return held;
    }

    // The titles of the program's visible workspace windows.
    QSet<QString> workspaceWindowTitles()
    {
        QSet<QString> titles;
        for (const QString& window : xdo().windowsNamed(kWorkspaceTitles)) {
            if (const auto name = xdo().windowName(window))
                titles.insert(*name);
        }
        return titles;
    }

    // Quits by Command-Q in `window` and waits until the program ended well.
    void quitFrom(const QString& window)
    {
        ASSERT_TRUE(press(window, {QStringLiteral("ctrl+q")}));
        ASSERT_TRUE(waitForExit());
        EXPECT_EQ(program().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program().exitCode(), 0);
    }

    // The open windows and tab groups the program remembered when it quit.
    std::pair<QVariant, QVariant> rememberedWindows() const
    {
        return {storedSetting(QStringLiteral("cached_open_tarnix_names")).value_or(QVariant()),
                storedSetting(QStringLiteral("cached_open_tarnix_tab_names")).value_or(QVariant())};
    }

    // The mean brightness (0-255) of the window's pixels on the screen.
    int brightnessOf(const QString& window)
    {
        const QImage shot = grabScreen().copy(xdo().geometry(window));
        if (shot.isNull())
            return -1;
        qint64 sum = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2)
                sum += qGray(shot.pixel(x, y));
        }
        return int(sum / (qint64((shot.height() + 1) / 2) * ((shot.width() + 1) / 2)));
    }

    // The runs of columns (x from, x to) of `area` in `shot` that hold dark ink (text, the marks
    // drawn beside it), runs closer than `gap` pixels taken as one.
    static std::vector<std::pair<int, int>> inkedColumns(const QImage& shot, const QRect& area,
                                                         int gap)
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = area.left(); x <= area.right(); ++x) {
            bool inked = false;
            for (int y = area.top(); y <= area.bottom() && !inked; ++y)
                inked = qGray(shot.pixel(x, y)) < kInk;
            if (!inked)
                continue;
            if (!runs.empty() && x - runs.back().second <= gap)
                runs.back().second = x;
            else
                runs.emplace_back(x, x);
        }
        return runs;
    }

    // The same for rows (y from, y to): the lines of text of a list.
    static std::vector<std::pair<int, int>> inkedRows(const QImage& shot, const QRect& area)
    {
        std::vector<std::pair<int, int>> runs;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            bool inked = false;
            for (int x = area.left(); x <= area.right() && !inked; ++x)
                inked = qGray(shot.pixel(x, y)) < kInk;
            if (!inked)
                continue;
            if (!runs.empty() && y - runs.back().second <= 1)
                runs.back().second = y;
            else
                runs.emplace_back(y, y);
        }
        return runs;
    }

    // Opens File > Preferences from `window` and clicks the Hotkeys tab, found on the screen as
    // the fourth label of the tab bar; the Preferences window once its Hotkeys page shows.
    QString openHotkeysPreferences(const QString& window)
    {
        if (!runMenuItem(window, QStringLiteral("f"), -2))
            return {};
        const QString preferences = waitForWindow(QStringLiteral("Preferences"));
        if (preferences.isEmpty() || !waitForSteadyScreen())
            return {};
        const QRect frame = xdo().geometry(preferences);
        // The tab bar's icons and labels; the page's first controls lie lower.
        const QRect tabBar(frame.left(), frame.top() + 2, frame.width(), kTabBarHeight);
        const auto labels = inkedColumns(grabScreen(), tabBar, kWordGap);
        if (labels.size() != 9) {
            ADD_FAILURE() << labels.size() << " tabs found on the tab bar instead of 9";
            return {};
        }
        const int x = (labels[3].first + labels[3].second) / 2 - frame.left();
        if (!xdo().click(preferences, x, kTabBarHeight / 2))
            return {};
        // The window takes the height of the page it shows.
        if (!waitUntil([&] { return xdo().geometry(preferences).height() != frame.height(); }) ||
            !waitForSteadyScreen())
            return {};
        return preferences;
    }

    // Clicks the shortcut cell of the first workspace's row of the Hotkeys page, which opens the
    // recorder there: the list's second line of text is that row (its group's heading is the
    // first), and the shortcuts stand in a column right of the names, where the third row shows
    // one.
    bool openRecorderOfFirstWorkspace(const QString& preferences)
    {
        const QRect frame = xdo().geometry(preferences);
        const QImage shot = grabScreen();
        const QRect page(frame.left(), frame.top() + kTabBarHeight + 4, frame.width(),
                         frame.height() - kTabBarHeight - 8);
        const QRect names(page.left(), page.top(), page.width() / 2, page.height());
        const auto lines = inkedRows(shot, names);
        if (lines.size() < 3) {
            ADD_FAILURE() << "the Hotkeys page shows " << lines.size() << " lines of text";
            return false;
        }
        const QRect third(page.left(), lines[2].first, page.width() - kScrollBarRoom,
                          lines[2].second - lines[2].first + 1);
        const auto cells = inkedColumns(shot, third, kWordGap);
        if (cells.size() < 2) {
            ADD_FAILURE() << "the third row of the Hotkeys page shows no shortcut";
            return false;
        }
        const int x = cells.back().first + 10 - frame.left();
        const int y = (lines[1].first + lines[1].second) / 2 - frame.top();
        return xdo().click(preferences, x, y) && waitForScreenChange(shot);
    }

    // Darker than this (0-255) is ink on the light look's pages.
    static constexpr int kInk = 110;
    // Apart by more than this, two runs of ink are two labels, not two words of one.
    static constexpr int kWordGap = 7;
    static constexpr int kTabBarHeight = 50;
    static constexpr int kScrollBarRoom = 24;
};

// A setting changed in File > Preferences (the appearance, to Dark) is stored; after Command-Q
// and a new start it is still stored and in force, and the same windows come back: "Default"
// with a second workspace as a tab, and a workspace window of its own.
TEST_F(SessionTest, PreferencesAndWindowsSurviveARestart)
{
    launch();
    QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitForSavedWorkspace(window, kDefault, [](const QJsonObject& saved) {
        return saved.contains(QStringLiteral("vd1"));
    }));
    // Workspaces > New Workspace Tab, the menu's last item, adds a tab to this window.
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("s"), -1));
    ASSERT_TRUE(waitUntil([&] {
        return workspaceWindowTitles().size() == 1 && !workspaceWindowTitles().contains(kDefault);
    })) << "no tab was added";
    window = xdo().windowsNamed(kWorkspaceTitles).value(0);
    const QString newTab = *workspaceWindowTitles().cbegin();
    // Command-N opens a new workspace in a window of its own.
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+n")}));
    ASSERT_TRUE(waitUntil([&] { return workspaceWindowTitles().size() == 2; }));
    const QSet<QString> titles = workspaceWindowTitles();
    const int lightness = brightnessOf(window);

    ASSERT_TRUE(runMenuItem(window, QStringLiteral("f"), -2));
    const QString preferences = waitForWindow(QStringLiteral("Preferences"));
    ASSERT_FALSE(preferences.isEmpty());
    // The appearance, the page's first control, has the keyboard: "Follow the desktop",
    // "Light", "Dark".
    ASSERT_TRUE(press(preferences, {QStringLiteral("Down"), QStringLiteral("Down")}));
    ASSERT_TRUE(waitUntil([&] {
        return storedSetting(QStringLiteral("settings_appearance")) == QVariant(qlonglong(2));
    }));
    quitFrom(window);
    const auto remembered = rememberedWindows();
    EXPECT_EQ(remembered.first.toList().size(), 1);
    EXPECT_EQ(remembered.second.toList().size(), 1);

    launch();
    // The lone window comes back under its name; the tab group opens its tabs from the last to
    // the first, so it settles on its first tab, "Default". Its other tab shows on the way: a
    // check that took the titles of before would pass or fail by the moment it looked.
    QSet<QString> restored = titles;
    restored.remove(newTab);
    restored.insert(kDefault);
    ASSERT_TRUE(waitUntil([&] { return workspaceWindowTitles() == restored; }, 20000))
        << QStringList(workspaceWindowTitles().values()).join(u',').toStdString();
    EXPECT_EQ(storedSetting(QStringLiteral("settings_appearance")), QVariant(qlonglong(2)));
    window = xdo().windowsNamed(kWorkspaceTitles).value(0);
    ASSERT_TRUE(waitForSteadyScreen());
    EXPECT_LT(brightnessOf(window), lightness - 40) << "the window is not drawn dark";
    quitFrom(window);
    EXPECT_EQ(rememberedWindows(), remembered);
}

// A workspace whose file carries a shortcut gets it registered at start; pressed while another
// window has the keyboard, it brings the workspace's window forward.
TEST_F(SessionTest, AWorkspaceShortcutBringsItsWindowForward)
{
    launch();
    QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+n")}));
    const QString workspace = QStringLiteral("My Workspace 1");
    ASSERT_FALSE(waitForWindow(workspace).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !readWorkspace(workspace).isEmpty(); }));
    quitFrom(window);

    // The shortcut as the workspace's file keeps it: Option-Command-K (Ctrl-Alt-K here).
    QJsonObject saved = readWorkspace(workspace);
    ASSERT_FALSE(saved.isEmpty());
    saved.insert(QStringLiteral("hotkey"), QStringLiteral("⌥⌘K"));
    QFile file(workspaceFile(workspace));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(saved).toJson());
    file.close();

    launch();
    window = waitForWindow(kDefault);
    const QString other = waitForWindow(workspace);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(xdo().focus(window));
    ASSERT_TRUE(waitUntil([&] { return xdo().focusedWindow() == window; }));
    ASSERT_TRUE(xdo().keys({QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(waitUntil([&] { return xdo().focusedWindow() == other; }))
        << "the keyboard stayed with " << xdo().focusedWindow().toStdString();
}

// A workspace record may hold a bare key, written before keys were checked: Return grabbed for
// the whole screen would reach no other program. It is left alone at start, while a proper
// shortcut of another workspace is grabbed.
TEST_F(SessionTest, ABareKeyInAWorkspaceRecordIsNotGrabbed)
{
    launch();
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !readWorkspace(kDefault).isEmpty(); }));
    quitFrom(window);

    QJsonObject saved = readWorkspace(kDefault);
    const auto store = [&](const QString& name, const QString& hotkey) {
        saved.insert(QStringLiteral("hotkey"), hotkey);
        QFile file(workspaceFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(saved).toJson());
    };
    store(kDefault, QStringLiteral("↩"));
    store(QStringLiteral("Keys"), QStringLiteral("⌥⌘J"));

    launch();
    // The shortcuts are registered before the first window is made: probing one earlier
    // would take the key from the program.
    ASSERT_FALSE(waitForWindow(kDefault).isEmpty());
    EXPECT_TRUE(keyIsGrabbed(kKeysymJ, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    EXPECT_FALSE(keyIsGrabbed(kKeysymReturn, 0));
    EXPECT_EQ(readWorkspace(kDefault).value(QStringLiteral("hotkey")).toString(),
              QStringLiteral("↩"));
}

// Preferences > Hotkeys, the workspace's row: a key that types text and the Return pressed next
// to confirm are refused there, and neither becomes a key grabbed for the whole desktop; the
// recorder stays open and takes the proper shortcut typed after them, which is grabbed and kept.
TEST_F(SessionTest, TheRecorderRefusesABareKeyAndTheReturnAfterIt)
{
    launch();
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !readWorkspace(kDefault).isEmpty(); }));
    const QString preferences = openHotkeysPreferences(window);
    ASSERT_FALSE(preferences.isEmpty());
    ASSERT_TRUE(openRecorderOfFirstWorkspace(preferences));

    ASSERT_TRUE(press(preferences, {QStringLiteral("k"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForSteadyScreen());
    EXPECT_FALSE(keyIsGrabbed(kKeysymReturn, 0));
    EXPECT_FALSE(readWorkspace(kDefault).contains(QStringLiteral("hotkey")))
        << readWorkspace(kDefault).value(QStringLiteral("hotkey")).toString().toStdString();

    ASSERT_TRUE(press(preferences, {QStringLiteral("ctrl+alt+j")}));
    EXPECT_TRUE(waitUntil([&] {
        return keyIsGrabbed(kKeysymJ, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    })) << "the recorder did not take Ctrl+Alt+J";
    EXPECT_TRUE(waitUntil([&] {
        return readWorkspace(kDefault).value(QStringLiteral("hotkey")).toString() ==
               QStringLiteral("⌥⌘J");
    })) << readWorkspace(kDefault).value(QStringLiteral("hotkey")).toString().toStdString();
    EXPECT_FALSE(keyIsGrabbed(kKeysymReturn, 0));
}

} // namespace
