/*
 * Works out facts about the program and the machine when they are asked for. A getter hands its
 * cache field and a compute function to fact(), which fills the field under the mutex and returns
 * a copy. Composite facts such as the user agent call other getters from inside their compute
 * function, so the lock is taken again on the same thread. The device identifier tries the
 * machine's own identifier, then the stored one, and creates one last.
 */
#include "VKLSysConf.h"

#include "Platform/Runtime/MachineIdentity.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/SystemFacts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSysInfo>
#include <QUuid>

namespace {

const QString deviceIdKey = QStringLiteral("app_device_id");

QString orNotSet(const QString& value)
{
    return value.isEmpty() ? VKLSysConf::notSet() : value;
}

QString firstPreferredLanguage()
{
    // value(0) gives an empty string for an empty list, which orNotSet then turns into "(not
    // set)".
    return orNotSet(platform::preferredLanguages().value(0));
}

std::optional<QString> storedDeviceId()
{
    const auto stored = platform::SettingsStore::shared().object(deviceIdKey);
    // A stored value of another type, or an empty one, counts as absent, so appDeviceID replaces
    // it with a new identifier.
    if (!stored || stored->typeId() != QMetaType::QString || stored->toString().isEmpty())
        return std::nullopt;
    return stored->toString();
}

// A fresh unique identifier without "-".
QString newDeviceId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-'));
}

} // namespace

VKLSysConf& VKLSysConf::shared()
{
    static platform::SharedInstance<VKLSysConf> instance;
    return instance.get();
}

// An empty function, which is also the default argument, selects the platform's machine
// identifier, so m_serialNumberSource can be called without a check.
VKLSysConf::VKLSysConf(SerialNumberSource serialNumberSource)
    : m_serialNumberSource(serialNumberSource ? std::move(serialNumberSource)
                                              : [] { return platform::appSpecificMachineId(); })
{}

QString VKLSysConf::notSet()
{
    return QStringLiteral("(not set)");
}

QString VKLSysConf::fact(std::optional<QString>& field, const std::function<QString()>& compute)
{
    // Held while compute runs, so two threads cannot work out the same fact twice. The mutex must
    // stay recursive: with a plain one, formattedAppVersion would block itself when its compute
    // function calls appVersion.
    std::lock_guard lock(m_mutex);
    if (!field)
        field = compute();
    return *field;
}

QString VKLSysConf::appUserAgent()
{
    return fact(m_appUserAgent, [this] {
        const QString system =
            platform::systemName() + QLatin1Char(' ') + platform::systemVersion().toString();
        return QStringLiteral("Mozilla/5.0 (X11; Linux ") + QSysInfo::currentCpuArchitecture() +
               QStringLiteral("; ") + system +
               QStringLiteral(") AppleWebKit/603.2.4 (KHTML, like Gecko) ") + appName() +
               QLatin1Char('/') + appVersion();
    });
}

QString VKLSysConf::appName()
{
    return fact(m_appName, [] { return orNotSet(QCoreApplication::applicationName()); });
}

QString VKLSysConf::appIdentifier()
{
    return fact(m_appIdentifier, [] { return QStringLiteral("com.tessalwick.tarnix"); });
}

QString VKLSysConf::appVersion()
{
    return fact(m_appVersion, [] { return orNotSet(QCoreApplication::applicationVersion()); });
}

QString VKLSysConf::appBuild()
{
    // The macro must expand to a string literal, because QStringLiteral builds the string at
    // compile time.
    return fact(m_appBuild, [] { return QStringLiteral(TARNIX_VERSION); });
}

QString VKLSysConf::formattedAppVersion()
{
    return fact(m_formattedAppVersion, [this] {
        return appVersion() + QStringLiteral(" (") + appBuild() + QLatin1Char(')');
    });
}

QString VKLSysConf::userLanguage()
{
    return fact(m_userLanguage, firstPreferredLanguage);
}

QString VKLSysConf::systemLanguage()
{
    return fact(m_systemLanguage, firstPreferredLanguage);
}

QString VKLSysConf::screenResolution()
{
    return fact(m_screenResolution, [] {
        const QSize size = platform::primaryScreenSize().value_or(QSize(0, 0));
        return QString::number(size.width(), 'f', 1) + QLatin1Char('x') +
               QString::number(size.height(), 'f', 1);
    });
}

QString VKLSysConf::formattedSystemVersion()
{
    return fact(m_formattedSystemVersion, [] {
        // Segments the version lacks read as 0, so a system version of "12" becomes "12.0.0" here.
        const QVersionNumber version = platform::systemVersion();
        return QStringLiteral("%1.%2.%3")
            .arg(version.majorVersion())
            .arg(version.minorVersion())
            .arg(version.microVersion());
    });
}

std::optional<QString> VKLSysConf::macSerialNumber()
{
    std::lock_guard lock(m_mutex);
    // The outer optional says whether the source was asked, the inner one whether it had an
    // answer. A machine without an identifier is therefore remembered too, and the source is not
    // asked again.
    if (!m_macSerialNumber)
        m_macSerialNumber = m_serialNumberSource();
    return *m_macSerialNumber;
}

QString VKLSysConf::appDeviceID()
{
    return fact(m_appDeviceID, [this] {
        // The machine identifier is already a keyed digest, safe to send as it is.
        if (const auto serial = macSerialNumber())
            return *serial;
        if (const auto stored = storedDeviceId())
            return *stored;
        const QString created = newDeviceId();
        // Stored before it is returned, so that a later run finds it through storedDeviceId
        // instead of making another.
        platform::SettingsStore::shared().setObject(deviceIdKey, created);
        return created;
    });
}

QString md5Hex(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
