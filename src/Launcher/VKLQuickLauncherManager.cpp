/*
 * Holds the launcher group in memory and moves it to and from one JSON file. The group starts as
 * the default, and load() replaces it only once the file has decoded completely. save() writes
 * whatever the group holds at that moment, so load() has to come before the first save, or the
 * stored launchers are overwritten.
 */
#include "VKLQuickLauncherManager.h"

#include "Platform/Files/FileReader.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcLaunchers, "tarnix.launchers")

namespace {

// 16 << 20 is 16 * 1,048,576 = 16,777,216 bytes, or 16 MiB. A file that readSmallFile refuses is
// moved aside.
constexpr qint64 maxLauncherFileSize = 16 << 20;

} // namespace

VKLQuickLauncherManager::VKLQuickLauncherManager()
    : m_configFile(platform::dataFolder() + QStringLiteral("/quick_launchers.json"))
    , m_appGroup(VKLQuickLauncherGroup::makeDefault())
{}

VKLQuickLauncherManager& VKLQuickLauncherManager::shared()
{
    static platform::SharedInstance<VKLQuickLauncherManager> instance;
    return instance.get();
}

void VKLQuickLauncherManager::load()
{
    if (!QFileInfo::exists(m_configFile))
        return;
    const auto data = platform::readSmallFile(m_configFile, maxLauncherFileSize);
    if (!data) {
        moveAside(QStringLiteral("it cannot be read"));
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        // Valid JSON that is not an array has no parser message, so it gets a reason of its own.
        moveAside(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                               : QStringLiteral("no list"));
        return;
    }
    const QJsonArray groups = document.array();
    // An empty array counts as a readable file without groups, so nothing is moved aside.
    if (groups.isEmpty()) {
        m_appGroup = VKLQuickLauncherGroup::makeDefault();
        return;
    }
    QString error;
    auto group = VKLQuickLauncherGroup::decode(groups.first(), &error);
    if (!group) {
        moveAside(error);
        return;
    }
    m_appGroup = std::move(*group);
}

void VKLQuickLauncherManager::moveAside(const QString& reason)
{
    const QString aside = m_configFile + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an earlier damaged copy has to go first; only the
    // latest is kept.
    QFile::remove(aside);
    if (QFile::rename(m_configFile, aside))
        qCWarning(lcLaunchers, "%s does not decode (%s); kept as %s", qPrintable(m_configFile),
                  qPrintable(reason), qPrintable(aside));
    else
        qCWarning(lcLaunchers, "%s does not decode (%s) and could not be moved aside",
                  qPrintable(m_configFile), qPrintable(reason));
}

bool VKLQuickLauncherManager::save(QString* error)
{
    const QByteArray bytes =
        QJsonDocument(QJsonArray{m_appGroup.encode()}).toJson(QJsonDocument::Compact);
    // QSaveFile does not create missing folders. If this fails, open() fails below and reports it.
    QDir().mkpath(QFileInfo(m_configFile).absolutePath());
    QSaveFile file(m_configFile);
    // commit() is the step that replaces the file. A failed open or a short write stops the chain
    // before it, and the previous file stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    qCWarning(lcLaunchers, "%s: %s", qPrintable(m_configFile), qPrintable(file.errorString()));
    if (error)
        *error = file.errorString();
    return false;
}
