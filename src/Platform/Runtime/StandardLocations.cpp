#include "StandardLocations.h"

#include "Platform/Files/FileName.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::mutex& homeMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& testingHome()
{
    static QString path;
    return path;
}

QString accountEntryHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir)
        return platform::decodeFileName(result->pw_dir);
    return QDir::homePath();
}

QString inTarnix(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QStringLiteral("/Tarnix");
}

} // namespace

QString realHomeDirectory()
{
    std::lock_guard lock(homeMutex());
    if (!testingHome().isEmpty())
        return testingHome();
    static const QString home = homeFolderFrom(qgetenv("HOME"), accountEntryHome);
    return home;
}

QString homeFolderFrom(const QByteArray& homeVariable, const std::function<QString()>& account)
{
    if (homeVariable.startsWith('/'))
        return QDir::cleanPath(platform::decodeFileName(homeVariable));
    return account();
}

void setRealHomeDirectoryForTesting(const QString& path)
{
    std::lock_guard lock(homeMutex());
    testingHome() = path;
}

QString configFolder()
{
    return inTarnix(QStandardPaths::GenericConfigLocation);
}

QString dataFolder()
{
    return inTarnix(QStandardPaths::GenericDataLocation);
}

QString cacheFolder()
{
    return inTarnix(QStandardPaths::GenericCacheLocation);
}

QString stateFolder()
{
    // Qt of this age has no name for the state folder: the base directory rules apply by hand.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    if (state.startsWith('/'))
        return platform::decodeFileName(state) + QStringLiteral("/Tarnix");
    return realHomeDirectory() + QStringLiteral("/.local/state/Tarnix");
}

QString runtimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return platform::decodeFileName(runtime) + QStringLiteral("/Tarnix");
    return QDir::tempPath() + QStringLiteral("/tarnix-") + QString::number(getuid());
}

} // namespace platform
