#pragma once

#include "EndToEnd/SessionBus.h"
#include "EndToEnd/Xdo.h"
#include "EndToEnd/XvfbServer.h"
#include "Support/TarnixTest.h"

#include <QJsonObject>
#include <QProcess>
#include <functional>
#include <memory>

// Runs the real program under a private X server and session bus, with the test's own HOME and
// XDG folders, and drives it from outside as a user would. A failed test leaves a screenshot of
// the screen and the program's output in the artifacts folder.
class EndToEndFixture : public tarnix::test::TarnixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts `tarnix` with the given arguments (the first instance of the test).
    void launch(const QStringList& arguments = {});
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
    bool type(const QString& window, const QString& text);
    // Polls `condition` (with the event loop running) until it holds or the time is up.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000);

    // The saved workspace, as the program's data centre keeps it.
    QString workspaceFile(const QString& name) const;
    QJsonObject readWorkspace(const QString& name) const;
    // The settings file the program writes.
    QString settingsFile() const;
    // A folder under home() filled with `count` small files named "file-NNNN.txt".
    QString makeFolderOfFiles(const QString& name, int count);

    // Saves the screen as a PNG, at most `maxWidth` wide when given.
    bool saveScreenshot(const QString& path, int maxWidth = 0) const;

    Xdo& xdo() { return *m_xdo; }
    QProcess& program() { return *m_program; }

private:
    QProcessEnvironment programEnvironment() const;
    void reportFailure();

    XvfbServer m_display;
    SessionBus m_bus;
    std::unique_ptr<Xdo> m_xdo;
    std::unique_ptr<QProcess> m_program;
    int m_launches = 0;
};
