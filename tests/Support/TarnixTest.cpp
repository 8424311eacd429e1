#include "TarnixTest.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace tarnix::test {

void redirectHomeInto(const QString& base)
{
    const QString home = base + QStringLiteral("/home");
    const struct {
        const char* variable;
        QString path;
    } folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", home + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", home + QStringLiteral("/.cache")},
        {"XDG_STATE_HOME", home + QStringLiteral("/.local/state")},
        {"XDG_RUNTIME_DIR", base + QStringLiteral("/runtime")},
    };
    for (const auto& folder : folders) {
        QDir().mkpath(folder.path);
        qputenv(folder.variable, platform::encodeFileName(folder.path));
    }
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    platform::setRealHomeDirectoryForTesting(home);
}

void TarnixTest::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    platform::resetSharedInstances();
    redirectHomeInto(m_dir->path());
}

TarnixTest::~TarnixTest()
{
    if (!m_dir)
        return;
    platform::resetSharedInstances();
    // What the case's workers and widgets posted and nothing delivered yet (a queued signal, a
    // call handed to the main thread, a deleteLater) is delivered now, while the case's folder
    // is still there: left in the queue it would reach the next case's spies and views. What
    // those deliveries start goes with a second reset.
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::resetSharedInstances();
    }
    // Give back permissions a test took away, so the folder can be removed.
    std::function<void(const QString&)> restore = [&](const QString& folder) {
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const auto children = QDir(folder).entryInfoList(
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks | QDir::System);
        for (const QFileInfo& child : children)
            restore(child.filePath());
    };
    restore(m_dir->path());
    m_dir.reset();
}

QString TarnixTest::root() const
{
    return m_dir->path();
}

QString TarnixTest::home() const
{
    return m_dir->path() + QStringLiteral("/home");
}

QString TarnixTest::path(const QString& relative) const
{
    return m_dir->filePath(relative);
}

void TarnixTest::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(content), content.size());
}

void TarnixTest::makeDir(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << qPrintable(path);
}

} // namespace tarnix::test
