#pragma once

#include "EndToEnd/Xdo.h"
#include "Support/SessionBus.h"
#include "Support/TarnixTest.h"
#include "Support/XvfbServer.h"

#include <QJsonObject>
#include <QProcess>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// Runs the real program under a private X server and session bus, with the test's own HOME and
// XDG folders, and drives it from outside as a user would. A failed test leaves a screenshot of
// the screen and the program's output in the artifacts folder.
class EndToEndFixture : public tarnix::test::TarnixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts `tarnix` with the given arguments (the first instance of the test).
    void launch(const QStringList& arguments = {});
    // Starts the program on `folders` (one per pane, in order) and waits until the "Default"
    // window shows them; the window, or empty (and a failure) when it does not.
    QString startOn(const QStringList& folders);
    // Runs another `tarnix` to its end and answers its exit code (-1 when it did not end).
    int runAgain(const QStringList& arguments);
    // Asks the program to end as the session would (SIGTERM is not handled by the program, so
    // the user's way, closing its windows, is the caller's) and waits for it.
    bool waitForExit(int timeoutMs = 20000);

    // The window whose title is exactly `title`, once visible; empty (and a failure) when none
    // shows up in time.
    QString waitForWindow(const QString& title, int timeoutMs = 20000);
    // Focuses `window` and presses the keys there.
    bool press(const QString& window, const QStringList& keys);
    bool type(const QString& window, const QString& text, int delayMs = 20);
    // Polls `condition` (with the event loop running) until it holds or the time is up; every
    // deadline here is scaled by scaledTimeout().
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000);

    // The deadline for the machine's present load: longer while it is busy, never shorter.
    static int scaledTimeout(int timeoutMs);

    // The saved workspace, as the program's data centre keeps it.
    QString workspaceFile(const QString& name) const;
    QJsonObject readWorkspace(const QString& name) const;
    // The settings file the program writes.
    QString settingsFile() const;
    // Stores values in that file before the program starts, as its own settings store does.
    void storeSettings(const QVariantMap& values) const;
    // A stored value of that file as the program's settings store reads it; none when unset.
    std::optional<QVariant> storedSetting(const QString& key) const;
    // The text on the X clipboard (of `type`, or plain text); empty when there is none.
    QString clipboardText(const QString& type = {}) const;
    // The paths of the files on the X clipboard, in its order.
    QStringList clipboardPaths() const;
    // Presses Ctrl+A and Ctrl+C in the active pane of `window` until the clipboard holds
    // `count` paths in `folder`: every row of a folder still being listed is selected then. The
    // paths, or what the clipboard held when the time was up.
    QStringList selectAllRows(const QString& window, const QString& folder, qsizetype count,
                              int timeoutMs = 60000);
    // Waits until the name editor of `window` is open on `name`, its text selected: Ctrl+C,
    // pressed again and again, copies that text there, while in the rows it copies paths. An
    // editor the program opens by itself (after a move into a new folder) shows nothing else
    // that a test outside could wait for: the screen may rest a while before it comes.
    bool waitForNameEditor(const QString& window, const QString& name, int timeoutMs = 20000);
    // Writes a file at `relative` under home() and answers its path.
    QString makeFile(const QString& relative, const QByteArray& content);
    static QByteArray contentOf(const QString& file);
    // A folder under home() filled with `count` small files named "file-NNNN.txt".
    QString makeFolderOfFiles(const QString& name, int count);

    // Saves the screen (or the part `region` covers) as a PNG, at most `maxWidth` wide when
    // given.
    bool saveScreenshot(const QString& path, int maxWidth = 0, const QRect& region = {}) const;
    QImage grabScreen() const { return m_display.grab(); }
    // Waits until the screen differs from `before` (an editor opened, a row got selected).
    bool waitForScreenChange(const QImage& before, int timeoutMs = 10000) const;
    // Waits until two grabs a moment apart are the same: nothing is drawing any more.
    bool waitForSteadyScreen(int timeoutMs = 15000) const;

    // Presses Command-S (Ctrl-S) in `window` until the saved workspace `name` satisfies
    // `condition`: what a window shows, read back from what it saves.
    bool waitForSavedWorkspace(const QString& window, const QString& name,
                               const std::function<bool(const QJsonObject&)>& condition,
                               int timeoutMs = 20000);
    // The saved folder of pane `pane` (1-4) and its view type.
    static QString paneRoot(const QJsonObject& workspace, int pane);
    static int paneViewType(const QJsonObject& workspace, int pane);
    // Clicks an empty spot below the rows of pane `pane` (1-4) of the "Default" window in the
    // four-pane layout, which makes it the active pane.
    bool clickPane(const QString& window, int pane);
    // The frame of pane `pane` (1-4) of the window in the four-pane layout, in the window.
    QRect paneFrame(const QString& window, int pane);
    // Selects everything in pane `pane` and answers where the first selected row is drawn (in
    // the window), found as the first band of the pane that the selection changed; empty when
    // nothing changed.
    QRect selectAllAndFindRow(const QString& window, int pane);
    // Runs the first enabled item of a menu of the window's menu bar, opened by its mnemonic
    // (Alt and the letter), after `steps` presses of Down (negative: Up).
    bool runMenuItem(const QString& window, const QString& mnemonic, int steps = 0);
    // A hand's drag from one point to another, `key` held from the first move on: a few steps
    // sideways first, so that a list starts a drag instead of sweeping over rows, then small
    // steps to the target, where the button is let go. The points lie inside `window`, which
    // gets the keyboard first; with no window they are points of the screen.
    bool drag(const QString& window, const QPoint& from, const QPoint& to, const QString& key = {});

    // Whether the program gets the private session bus; a desktop without one (a bare X
    // session, a remote shell) starts it with no bus address at all.
    bool withSessionBus = true;

    // The X server goes away under the running program, as at the end of a session that did not
    // ask it to quit first.
    void stopDisplay();

    // Starts a real window manager (openbox) on the test's screen and waits until it has taken
    // it; what went wrong, or empty. It ends with the test.
    QString startWindowManager();
    // Whether SetUp starts the window manager (a fixture's constructor sets it): what stays
    // above what, where a window lands and which one has the keyboard are then its answers.
    bool withWindowManager = false;
    // A property as xprop prints it (of the root window with `where` = {"-root"}), the name and
    // type left out; empty when unset.
    QString xprop(const QStringList& where, const QString& property) const;
    QString windowProperty(const QString& window, const QString& property) const;
    // The number of desktops the window manager keeps; 0 before one runs.
    int desktopCount() const;
    // Waits until the window manager has handled everything sent to it before: it handles its
    // events in order, so once it answers a later request (one more desktop), the earlier ones
    // (a click on a title bar, a window's request to move) are done.
    bool syncWithWindowManager();

    Xdo& xdo() { return *m_xdo; }
    QProcess& program() { return *m_program; }
    // What the program runs with: the test's display, session bus, HOME and XDG folders; for
    // other programs a test runs beside it.
    QProcessEnvironment programEnvironment() const;

private:
    void reportFailure();
    // What the program printed is read for Qt's wiring warnings, which fail the test as they do
    // in the tests that run in process.
    void failOnWiringWarningsOfTheProgram();

    XvfbServer m_display;
    SessionBus m_bus;
    std::unique_ptr<Xdo> m_xdo;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<QProcess> m_windowManager;
    int m_launches = 0;
};
