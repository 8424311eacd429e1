#include "EndToEndFixture.h"

#include "Core/VKLSpaceFileName.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <iostream>

namespace {

QString artifactsFolder()
{
    return QStringLiteral(TARNIX_E2E_ARTIFACTS);
}

QString currentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') +
           QString::fromLatin1(info->name());
}

} // namespace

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
}

void EndToEndFixture::TearDown()
{
    if (HasFailure())
        reportFailure();
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(10000);
    }
    m_program.reset();
    m_display.stop();
    TarnixTest::TearDown();
}

QProcessEnvironment EndToEndFixture::programEnvironment() const
{
    // The fixture has moved HOME and the XDG folders already; the program inherits them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

void EndToEndFixture::launch(const QStringList& arguments)
{
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(programEnvironment());
    m_program->setWorkingDirectory(home());
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    m_program->setStandardOutputFile(path(QStringLiteral("tarnix-%1.log").arg(++m_launches)));
    m_program->start(QStringLiteral(TARNIX_BINARY), arguments);
    ASSERT_TRUE(m_program->waitForStarted(10000)) << m_program->errorString().toStdString();
}

int EndToEndFixture::runAgain(const QStringList& arguments)
{
    QProcess second;
    second.setProcessEnvironment(programEnvironment());
    second.setWorkingDirectory(home());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.setStandardOutputFile(path(QStringLiteral("tarnix-again-%1.log").arg(++m_launches)));
    second.start(QStringLiteral(TARNIX_BINARY), arguments);
    if (!second.waitForFinished(30000)) {
        second.kill();
        second.waitForFinished(5000);
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

bool EndToEndFixture::waitForExit(int timeoutMs)
{
    return m_program &&
           waitUntil([&] { return m_program->state() == QProcess::NotRunning; }, timeoutMs);
}

QString EndToEndFixture::waitForWindow(const QString& title, int timeoutMs)
{
    QString found;
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    waitUntil(
        [&] {
            const QStringList windows = m_xdo->windowsNamed(pattern);
            if (!windows.isEmpty())
                found = windows.front();
            return !found.isEmpty();
        },
        timeoutMs);
    EXPECT_FALSE(found.isEmpty()) << "no window titled \"" << title.toStdString() << "\"";
    return found;
}

bool EndToEndFixture::press(const QString& window, const QStringList& keys)
{
    return m_xdo->focus(window) && m_xdo->keys(keys);
}

bool EndToEndFixture::type(const QString& window, const QString& text)
{
    return m_xdo->focus(window) && m_xdo->type(text);
}

bool EndToEndFixture::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

QString EndToEndFixture::workspaceFile(const QString& name) const
{
    return home() + QStringLiteral("/.local/share/Tarnix/guest/spaces/") +
           VKLSpaceFileName::fileName(name).value_or(QString());
}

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

QString EndToEndFixture::makeFolderOfFiles(const QString& name, int count)
{
    const QString folder = home() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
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
    if (!region.isEmpty())
        screen = screen.copy(region.intersected(screen.rect()));
    if (maxWidth > 0 && screen.width() > maxWidth)
        screen = screen.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return screen.save(path, "PNG");
}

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

bool EndToEndFixture::waitForScreenChange(const QImage& before, int timeoutMs) const
{
    return waitUntil([&] { return m_display.grab() != before; }, timeoutMs);
}

bool EndToEndFixture::waitForSteadyScreen(int timeoutMs) const
{
    QImage last = m_display.grab();
    return waitUntil(
        [&] {
            QTest::qWait(300);
            QImage now = m_display.grab();
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        timeoutMs);
}

bool EndToEndFixture::waitForSavedWorkspace(
    const QString& window, const QString& name,
    const std::function<bool(const QJsonObject&)>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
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

int EndToEndFixture::paneViewType(const QJsonObject& workspace, int pane)
{
    return workspace.value(QStringLiteral("vd%1").arg(pane))
        .toObject()
        .value(QStringLiteral("viewType"))
        .toInt(-1);
}

bool EndToEndFixture::clickPane(const QString& window, int pane)
{
    const QRect frame = m_xdo->geometry(window);
    if (frame.isEmpty())
        return false;
    // Layout 0: two rows of two panes right of the sidebar, below the menu bar and toolbar.
    const int sidebar = int(readWorkspace(QStringLiteral("Default"))
                                .value(QStringLiteral("sidebarWidth"))
                                .toDouble(256));
    const int top = 65;
    const int column = (pane - 1) % 2;
    const int row = (pane - 1) / 2;
    const int x = sidebar + (frame.width() - sidebar) * (1 + 2 * column) / 4;
    const int y = top + (frame.height() - top) * (7 + 10 * row) / 20;
    return m_xdo->focus(window) && m_xdo->click(window, x, y);
}

bool EndToEndFixture::runMenuItem(const QString& window, const QString& mnemonic, int steps)
{
    QStringList keys{QStringLiteral("alt+") + mnemonic};
    for (int i = 0; i < std::abs(steps); ++i)
        keys << (steps > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
    keys << QStringLiteral("Return");
    return press(window, keys);
}
