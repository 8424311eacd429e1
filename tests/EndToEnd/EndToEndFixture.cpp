/*
 * Runs the built program on a display of its own, works it from outside with xdotool, and judges
 * the outcome by what other processes can see: saved files, the clipboard, window properties and
 * the pixels of the screen. SetUp brings up display, bus, Xdo and, if wanted, the window manager,
 * in that order; a test then starts the program with launch or startOn and sends it keys, clicks
 * and drags. As nothing signals that the program has finished a step, the helpers poll through
 * waitUntil, which stretches timeouts by the load of the machine. TearDown reads the program's
 * logs and takes a screenshot of a failure before it stops anything.
 */
#include "EndToEndFixture.h"

#include "Core/VKLSpaceFileName.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Support/LoadScaled.h"
#include "Support/WiringWarnings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

QString artifactsFolder()
{
    return QStringLiteral(TARNIX_E2E_ARTIFACTS);
}

// Gives "DragTest.CtrlDragCopies", for example. GoogleTest has a current test only while one runs,
// its SetUp and TearDown included; outside that time the pointer is null.
QString currentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') +
           QString::fromLatin1(info->name());
}

} // namespace

// waitUntil applies this itself, so its callers pass plain milliseconds; a value scaled beforehand
// would be stretched twice. Call it directly only for waits that go round waitUntil, as runAgain
// and waitForSavedWorkspace do.
int EndToEndFixture::scaledTimeout(int timeoutMs)
{
    return tarnix::test::loadScaled(timeoutMs);
}

// A failed step here skips the test's body but not TearDown, which must therefore cope with a
// program and a window manager that were not started. The display comes first because Xdo and the
// environment of the child processes need its name; the bus address must be known before the
// window manager gets that environment.
void EndToEndFixture::SetUp()
{
    TarnixTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_FAIL() << "xdotool is not installed (scripts/setup installs it)";
    const QString displayError = m_display.start(1280, 800);
    ASSERT_TRUE(displayError.isEmpty()) << displayError.toStdString();
    const QString busError = m_bus.start();
    ASSERT_TRUE(busError.isEmpty()) << busError.toStdString();
    m_xdo = std::make_unique<Xdo>(m_display.display());
    if (withWindowManager) {
        const QString managerError = startWindowManager();
        ASSERT_TRUE(managerError.isEmpty()) << managerError.toStdString();
    }
}

void EndToEndFixture::TearDown()
{
    // Comes before the check for failures: a warning found in a log is itself a failure, and so
    // gets its screenshot and log excerpt too.
    failOnWiringWarningsOfTheProgram();
    // The program and the display must still be running here, or there would be no picture to
    // take.
    if (HasFailure())
        reportFailure();
    if (m_program && m_program->state() != QProcess::NotRunning) {
        // Killed outright, so the program cannot delay the end of the test. The window manager is
        // asked to quit and killed only if it has not gone within five seconds.
        m_program->kill();
        m_program->waitForFinished(10000);
    }
    m_program.reset();
    if (m_windowManager && m_windowManager->state() != QProcess::NotRunning) {
        m_windowManager->terminate();
        if (!m_windowManager->waitForFinished(5000)) {
            m_windowManager->kill();
            m_windowManager->waitForFinished(5000);
        }
    }
    m_windowManager.reset();
    // The display goes last, once the processes drawing on it have ended. A test may already have
    // stopped it through stopDisplay.
    m_display.stop();
    TarnixTest::TearDown();
}

QProcessEnvironment EndToEndFixture::programEnvironment() const
{
    // The fixture has moved HOME and the XDG folders already; the program inherits them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The inherited environment can hold the bus of the desktop the tests are started from. A test
    // without a bus has to remove that address, or the program would talk to the real desktop.
    if (withSessionBus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    else
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // These two would also lead out of the test's display, to the compositor and the session
    // manager of the surrounding desktop.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // LC_ALL overrides LANG and the single LC_ variables, so the language and number formats of
    // the developer's machine do not reach the program.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

// Replacing m_program destroys an earlier QProcess, which kills its process if it still runs. The
// ASSERT at the end leaves this function but not its caller: startOn goes on and finds out by
// getting no window.
void EndToEndFixture::launch(const QStringList& arguments)
{
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(programEnvironment());
    m_program->setWorkingDirectory(home());
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    // The counter is shared with runAgain, so a number belongs to one of the two log names: launch
    // then runAgain give tarnix-1.log and tarnix-again-2.log. The code that reads the logs tries
    // both names for each number and skips the one that does not open.
    m_program->setStandardOutputFile(path(QStringLiteral("tarnix-%1.log").arg(++m_launches)));
    m_program->start(QStringLiteral(TARNIX_BINARY), arguments);
    ASSERT_TRUE(m_program->waitForStarted(10000)) << m_program->errorString().toStdString();
}

// A window may be up before its panes show their folders, so the saved workspace has to name them
// first: startOn({from, to}) waits for vd1 to have the root "from" and vd2 the root "to". On
// failure it records a non-fatal failure and answers an empty string, so the test must check the
// result before going on.
QString EndToEndFixture::startOn(const QStringList& folders)
{
    launch(folders);
    const QString window = waitForWindow(QStringLiteral("Default"));
    if (window.isEmpty())
        return {};
    const bool shown =
        waitForSavedWorkspace(window, QStringLiteral("Default"), [&](const QJsonObject& saved) {
            for (int pane = 1; pane <= folders.size(); ++pane) {
                if (paneRoot(saved, pane) != folders[pane - 1])
                    return false;
            }
            return true;
        });
    EXPECT_TRUE(shown) << "the panes do not show the folders given";
    return shown ? window : QString();
}

// Runs the binary once more to its end, leaving m_program alone, and answers the exit code. -1
// stands for a run that did not start, did not end in time or crashed.
int EndToEndFixture::runAgain(const QStringList& arguments)
{
    QProcess second;
    second.setProcessEnvironment(programEnvironment());
    second.setWorkingDirectory(home());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.setStandardOutputFile(path(QStringLiteral("tarnix-again-%1.log").arg(++m_launches)));
    second.start(QStringLiteral(TARNIX_BINARY), arguments);
    if (!second.waitForFinished(scaledTimeout(30000))) {
        second.kill();
        second.waitForFinished(5000);
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

// False at once if nothing was launched. The state can change during the wait because waitUntil
// keeps the event loop running, through which QProcess learns that its process has ended.
bool EndToEndFixture::waitForExit(int timeoutMs)
{
    return m_program &&
           waitUntil([&] { return m_program->state() == QProcess::NotRunning; }, timeoutMs);
}

QString EndToEndFixture::waitForWindow(const QString& title, int timeoutMs)
{
    QString found;
    // The window search takes a regular expression. Escaped and anchored, "a.txt" matches neither
    // "a-txt" nor "a.txt.bak".
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    waitUntil(
        [&] {
            const QStringList windows = m_xdo->windowsNamed(pattern);
            if (!windows.isEmpty())
                found = windows.front();
            return !found.isEmpty();
        },
        timeoutMs);
    // A timeout is recorded as a failure here already; do not use this to check that a window is
    // absent.
    EXPECT_FALSE(found.isEmpty()) << "no window titled \"" << title.toStdString() << "\"";
    return found;
}

bool EndToEndFixture::press(const QString& window, const QStringList& keys)
{
    return m_xdo->focus(window) && m_xdo->keys(keys);
}

bool EndToEndFixture::type(const QString& window, const QString& text, int delayMs)
{
    return m_xdo->focus(window) && m_xdo->type(text, delayMs);
}

// Checks the condition again and again, running the event loop in between, so a condition must
// bear being repeated. Conditions may themselves call waitUntil; the outer timeout is then noticed
// only after the inner wait returns.
bool EndToEndFixture::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, scaledTimeout(timeoutMs));
}

// A name that has no file name gives the path of the folder itself, which readWorkspace cannot
// open and so reads as empty.
QString EndToEndFixture::workspaceFile(const QString& name) const
{
    return home() + QStringLiteral("/.local/share/Tarnix/guest/spaces/") +
           VKLSpaceFileName::fileName(name).value_or(QString());
}

// A file that is missing, or caught half written and so not valid JSON, gives an empty object.
// Callers that poll simply see their condition unmet and read again.
QJsonObject EndToEndFixture::readWorkspace(const QString& name) const
{
    QFile file(workspaceFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString EndToEndFixture::settingsFile() const
{
    return home() + QStringLiteral("/.config/Tarnix/defaults.json");
}

void EndToEndFixture::storeSettings(const QVariantMap& values) const
{
    platform::SettingsStore store(settingsFile());
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setObject(it.key(), it.value());
    store.flush();
}

std::optional<QVariant> EndToEndFixture::storedSetting(const QString& key) const
{
    // A new store is made for each call, so no store kept from an earlier call stands between the
    // test and the file.
    return platform::SettingsStore(settingsFile()).object(key);
}

// Asks the owner of the clipboard on the test's display, through xclip; a type such as
// text/uri-list picks the form wanted. An empty answer can mean an empty clipboard, a form that is
// not offered, a timeout or a missing xclip.
QString EndToEndFixture::clipboardText(const QString& type) const
{
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.display());
    xclip.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("-o"), QStringLiteral("-selection"),
                          QStringLiteral("clipboard")};
    if (!type.isEmpty())
        arguments << QStringLiteral("-t") << type;
    xclip.start(QStringLiteral("xclip"), arguments);
    if (!xclip.waitForFinished(5000)) {
        xclip.kill();
        xclip.waitForFinished(1000);
        return {};
    }
    return xclip.exitCode() == 0 ? QString::fromUtf8(xclip.readAllStandardOutput()) : QString();
}

QStringList EndToEndFixture::clipboardPaths() const
{
    QStringList paths;
    const QStringList lines =
        clipboardText(QStringLiteral("text/uri-list")).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines)
        paths.append(QUrl(line.trimmed()).toLocalFile());
    return paths;
}

// Answers the paths last read, even when the time ran out, so the caller must compare their number
// with the count it expects.
QStringList EndToEndFixture::selectAllRows(const QString& window, const QString& folder,
                                           qsizetype count, int timeoutMs)
{
    // The rows on the screen tell nothing of those still to come: a screen at rest may be a
    // folder whose listing waits for the processor. What the selection holds, it copies.
    QStringList paths;
    waitUntil(
        [&] {
            // The keys are sent again in each round, because rows that arrive after a Ctrl+A are
            // not in the selection it made.
            if (!press(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}))
                return false;
            // The clipboard is the program's to answer, after the keys: a moment for it.
            return waitUntil(
                [&] {
                    paths = clipboardPaths();
                    // The number alone could be met by what an earlier copy left on the clipboard,
                    // say 3000 files of the source while the target is being checked. The slash
                    // keeps "/to" from matching "/to2/x".
                    return paths.size() == count &&
                           std::all_of(paths.cbegin(), paths.cend(), [&](const QString& path) {
                               return path.startsWith(folder + QLatin1Char('/'));
                           });
                },
                1000);
        },
        timeoutMs);
    return paths;
}

// Recognises the open editor by what Ctrl+C copies: the clipboard's text must be exactly the name.
// The clipboard must not hold that text beforehand, or the wait ends without an editor.
bool EndToEndFixture::waitForNameEditor(const QString& window, const QString& name, int timeoutMs)
{
    return waitUntil(
        [&] {
            return press(window, {QStringLiteral("ctrl+c")}) &&
                   waitUntil([&] { return clipboardText() == name; }, 500);
        },
        timeoutMs);
}

QString EndToEndFixture::makeFile(const QString& relative, const QByteArray& content)
{
    const QString file = home() + QLatin1Char('/') + relative;
    writeFile(file, content);
    return file;
}

// A file that cannot be opened reads like an empty one, so compare with content that is not empty
// to prove that a file is there.
QByteArray EndToEndFixture::contentOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString EndToEndFixture::makeFolderOfFiles(const QString& name, int count)
{
    const QString folder = home() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // Numbers are padded to four digits and grow beyond that: file-0007.txt, file-19999.txt.
        // Each file holds its own number, so a copy that is empty or mixed up with another differs
        // from its source.
        QFile file(folder + QStringLiteral("/file-%1.txt").arg(i, 4, 10, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(i) + '\n');
    }
    return folder;
}

bool EndToEndFixture::saveScreenshot(const QString& path, int maxWidth, const QRect& region) const
{
    QImage screen = m_display.grab();
    if (screen.isNull())
        return false;
    // The region is in pixels of the full screen and is therefore cut out before scaling. Scaling
    // only shrinks: with maxWidth 640 a 1280 by 800 screen is saved as 640 by 400, a narrower one
    // as it is.
    if (!region.isEmpty())
        screen = screen.copy(region.intersected(screen.rect()));
    if (maxWidth > 0 && screen.width() > maxWidth)
        screen = screen.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return screen.save(path, "PNG");
}

void EndToEndFixture::stopDisplay()
{
    m_display.stop();
}

QString EndToEndFixture::startWindowManager()
{
    for (const char* tool : {"openbox", "xprop"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QLatin1String(tool) +
                   QStringLiteral(" is not installed (scripts/setup installs it)");
    }
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(programEnvironment());
    m_windowManager->setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager->setStandardOutputFile(path(QStringLiteral("openbox.log")));
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted(10000))
        return m_windowManager->errorString();
    // A started process does not yet manage the screen. The number of desktops on the root window
    // shows that it does; until then the property is unset and desktopCount gives 0.
    if (!waitUntil([&] { return desktopCount() > 0; }))
        return QStringLiteral("openbox did not take the screen");
    return {};
}

QString EndToEndFixture::xprop(const QStringList& where, const QString& property) const
{
    QProcess tool;
    tool.setProcessEnvironment(programEnvironment());
    // Without the type, the name is followed directly by "=" or ":", which the code below strips:
    // "_NET_NUMBER_OF_DESKTOPS = 4" gives "4". An unset property and a failed call both give an
    // empty string.
    tool.start(QStringLiteral("xprop"), where + QStringList{QStringLiteral("-notype"), property});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    // "NAME = value" or "NAME: window id # 0x…"; "NAME:  not found." when unset.
    const QString text = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    if (!text.startsWith(property) || text.endsWith(QStringLiteral("not found.")))
        return {};
    QString value = text.mid(property.size()).trimmed();
    if (value.startsWith(u':') || value.startsWith(u'='))
        value.remove(0, 1);
    return value.trimmed();
}

QString EndToEndFixture::windowProperty(const QString& window, const QString& property) const
{
    return xprop({QStringLiteral("-id"), window}, property);
}

int EndToEndFixture::desktopCount() const
{
    return xprop({QStringLiteral("-root")}, QStringLiteral("_NET_NUMBER_OF_DESKTOPS")).toInt();
}

// A round trip: asks for one desktop more, say 5 instead of 4, and waits until the window manager
// has published the new number, by which time it has worked through the requests that reached it
// earlier. The extra desktop stays, so a test must not count on a fixed number after this.
bool EndToEndFixture::syncWithWindowManager()
{
    const int next = desktopCount() + 1;
    return m_xdo->run({QStringLiteral("set_num_desktops"), QString::number(next)}) &&
           waitUntil([&] { return desktopCount() == next; });
}

void EndToEndFixture::failOnWiringWarningsOfTheProgram()
{
    for (int launch = 1; launch <= m_launches; ++launch) {
        for (const QString& form :
             {QStringLiteral("tarnix-%1.log"), QStringLiteral("tarnix-again-%1.log")}) {
            QFile log(path(form.arg(launch)));
            if (!log.open(QIODevice::ReadOnly))
                continue;
            while (!log.atEnd()) {
                const QString line = QString::fromUtf8(log.readLine()).trimmed();
                if (tarnix::test::isWiringWarning(line))
                    ADD_FAILURE() << "Qt wiring warning of the program ("
                                  << form.arg(launch).toStdString() << "): " << line.toStdString();
            }
        }
    }
}

// Saves the screen under the test's name and prints the last 4000 bytes of each log, where the
// messages nearest to the failure are.
void EndToEndFixture::reportFailure()
{
    const QString shot =
        artifactsFolder() + QLatin1Char('/') + currentTestName() + QStringLiteral(".png");
    if (saveScreenshot(shot))
        std::cerr << "screenshot of the failure: " << shot.toStdString() << '\n';
    for (int launch = 1; launch <= m_launches; ++launch) {
        for (const QString& form :
             {QStringLiteral("tarnix-%1.log"), QStringLiteral("tarnix-again-%1.log")}) {
            QFile log(path(form.arg(launch)));
            if (log.open(QIODevice::ReadOnly))
                std::cerr << "--- " << form.arg(launch).toStdString() << '\n'
                          << log.readAll().right(4000).toStdString() << '\n';
        }
    }
}

// The picture must be taken before the action whose effect is awaited; taken afterwards, it may
// already contain the change and the wait would run out. A change anywhere on the screen counts.
bool EndToEndFixture::waitForScreenChange(const QImage& before, int timeoutMs) const
{
    return waitUntil([&] { return m_display.grab() != before; }, timeoutMs);
}

bool EndToEndFixture::waitForSteadyScreen(int timeoutMs) const
{
    // A screen at rest is one that has stayed the same for a while (nothing shorter shows it in
    // another process): grabbed again and again, it has not changed for that long by the clock.
    // A grab is a copy of the whole screen, so it is taken every 50 ms, not at every check.
    QImage last = m_display.grab();
    QElapsedTimer unchanged;
    unchanged.start();
    QElapsedTimer sinceGrab;
    sinceGrab.start();
    return waitUntil(
        [&] {
            if (sinceGrab.elapsed() < 50)
                return false;
            sinceGrab.restart();
            QImage now = m_display.grab();
            if (now != last) {
                last = std::move(now);
                unchanged.restart();
            }
            // Counts from the last grab that differed, or from the start: a still screen takes at
            // least 300 ms, and one whose last change is seen at 200 ms about 500 ms.
            return unchanged.elapsed() >= 300;
        },
        timeoutMs);
}

// Saves with Ctrl+S and reads the file until the condition holds. A save made too early keeps the
// old state on disk however long one waits, hence a new save after each second without success.
// The name must be that of the workspace the window saves.
bool EndToEndFixture::waitForSavedWorkspace(
    const QString& window, const QString& name,
    const std::function<bool(const QJsonObject&)>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(scaledTimeout(timeoutMs));
    while (!deadline.hasExpired()) {
        if (!press(window, {QStringLiteral("ctrl+s")}))
            continue;
        if (waitUntil([&] { return condition(readWorkspace(name)); }, 1000))
            return true;
    }
    return false;
}

QString EndToEndFixture::paneRoot(const QJsonObject& workspace, int pane)
{
    return workspace.value(QStringLiteral("vd%1").arg(pane))
        .toObject()
        .value(QStringLiteral("root"))
        .toString();
}

// An absent value gives -1, so it cannot pass for a view type of 0.
int EndToEndFixture::paneViewType(const QJsonObject& workspace, int pane)
{
    return workspace.value(QStringLiteral("vd%1").arg(pane))
        .toObject()
        .value(QStringLiteral("viewType"))
        .toInt(-1);
}

// The frame is relative to the window, not to the screen. With a window of 1280 by 800 and a
// sidebar of 256, a pane is 512 wide and 367 high, and pane 4 starts at (768, 432). The sidebar's
// width comes from the last saved workspace, with 256 until one has been saved.
QRect EndToEndFixture::paneFrame(const QString& window, int pane)
{
    const QRect frame = m_xdo->geometry(window);
    if (frame.isEmpty())
        return {};
    // Layout 0: two rows of two panes right of the sidebar, below the menu bar and toolbar.
    const int sidebar = int(readWorkspace(QStringLiteral("Default"))
                                .value(QStringLiteral("sidebarWidth"))
                                .toDouble(256));
    const int top = 65;
    const int column = (pane - 1) % 2;
    const int row = (pane - 1) / 2;
    const int width = (frame.width() - sidebar) / 2;
    const int height = (frame.height() - top) / 2;
    return QRect(sidebar + column * width, top + row * height, width, height);
}

bool EndToEndFixture::clickPane(const QString& window, int pane)
{
    const QRect frame = paneFrame(window, pane);
    if (frame.isEmpty())
        return false;
    const int x = frame.center().x();
    // Seven tenths down lies below the rows of a short list, so the click activates the pane and
    // clears its selection. In a folder that fills the pane it lands on a row instead.
    const int y = frame.top() + frame.height() * 7 / 10;
    return m_xdo->focus(window) && m_xdo->click(window, x, y);
}

// Finds rows by the pixels that Ctrl+A changes, and answers their place relative to the window.
// Adjoining rows come back as one rectangle, which a caller divides by their number; the rows stay
// selected. An empty pane changes nothing and gives an empty rectangle.
QRect EndToEndFixture::selectAllAndFindRow(const QString& window, int pane)
{
    // The click comes before the first picture so that the pane's activation and a cleared
    // selection are not taken for the change made by Ctrl+A.
    if (!clickPane(window, pane) || !waitForSteadyScreen())
        return {};
    const QImage before = grabScreen();
    if (!press(window, {QStringLiteral("ctrl+a")}) || !waitForScreenChange(before) ||
        !waitForSteadyScreen())
        return {};
    const QImage after = grabScreen();
    // The pane on the screen, less a margin where the outline of the active pane is drawn.
    const QPoint origin = m_xdo->geometry(window).topLeft();
    // The grabs cover the whole screen, so the pane's frame is moved to screen coordinates here
    // and the result moved back at the end.
    const QRect area = paneFrame(window, pane).translated(origin).adjusted(4, 4, -4, -4);
    const auto changedColumns = [&](int y) {
        // Starts with first beyond the right edge and last before the left one. A line without a
        // changed pixel keeps these values, so first > last marks it as unchanged.
        std::pair<int, int> columns{area.right() + 1, area.left() - 1};
        for (int x = area.left(); x <= area.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                columns.first = std::min(columns.first, x);
                columns.second = std::max(columns.second, x);
            }
        }
        return columns;
    };
    int top = area.top();
    while (top <= area.bottom() && changedColumns(top).first > area.right())
        ++top;
    if (top > area.bottom())
        return {};
    int bottom = top;
    int left = area.right();
    int right = area.left();
    for (; bottom <= area.bottom(); ++bottom) {
        const auto [first, last] = changedColumns(bottom);
        if (first > last)
            break;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom - 1)).translated(-origin);
}

// The sign of steps gives the direction: 2 sends Down, Down, Return and -1 sends Up, Return,
// counted from where the menu stands when it opens. True means that the keys were sent, not that
// the item did its work.
bool EndToEndFixture::runMenuItem(const QString& window, const QString& mnemonic, int steps)
{
    QStringList keys{QStringLiteral("alt+") + mnemonic};
    for (int i = 0; i < std::abs(steps); ++i)
        keys << (steps > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
    keys << QStringLiteral("Return");
    return press(window, keys);
}

// Both points are relative to the window, or to the screen if the window is empty, in which case
// nothing is focused first.
bool EndToEndFixture::drag(const QString& window, const QPoint& from, const QPoint& to,
                           const QString& key)
{
    const auto pointerTo = [&](const QPoint& at) {
        QStringList arguments{QStringLiteral("mousemove")};
        if (!window.isEmpty())
            arguments << QStringLiteral("--window") << window;
        arguments << QString::number(at.x()) << QString::number(at.y());
        return m_xdo->run(arguments).has_value();
    };
    if ((!window.isEmpty() && !m_xdo->focus(window)) || !pointerTo(from) ||
        !m_xdo->run({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    // The steps are paced as a hand paces them: the program under the pointer, ours or a
    // peer, answers each move over the X drag protocol, and nothing it does shows when it has
    // taken one, so there is no event to wait for instead.
    constexpr int paceMs = 50;
    bool moved = true;
    QPoint at = from;
    // Four moves of 8 pixels carry the pointer 32 pixels with the button down, beyond the distance
    // at which a press becomes a drag. The modifier follows only then: held during the press, Ctrl
    // or Shift would alter the selection instead.
    for (int i = 0; i < 4 && moved; ++i) {
        at += QPoint(8, 0);
        moved = pointerTo(at);
        QTest::qWait(paceMs);
    }
    if (moved && !key.isEmpty())
        moved = m_xdo->run({QStringLiteral("keydown"), key}).has_value();
    const QPoint start = at;
    constexpr int steps = 12;
    for (int i = 1; i <= steps && moved; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from x 100
        // to 220 the moves go 110, 120 and so on to 220.
        moved = pointerTo(start + (to - start) * i / steps);
        QTest::qWait(paceMs);
    }
    // The button is released even if a move failed, so it does not stay down for the next action.
    // The modifier is let go after it, because the drop must still see the key held.
    const bool released = m_xdo->run({QStringLiteral("mouseup"), QStringLiteral("1")}).has_value();
    if (!key.isEmpty())
        m_xdo->run({QStringLiteral("keyup"), key});
    return moved && released;
}
