#pragma once

#include <QString>
#include <functional>
#include <mutex>
#include <optional>

// Facts about the program and the machine that the update check, the usage reports and the
// feedback mail send. Each fact is worked out on its first read and then kept for the life of
// the process: a later change of language, screen or settings is not seen. Safe from any
// thread.
class VKLSysConf {
public:
    // Where the machine's own identifier comes from; none when the machine has none.
    using SerialNumberSource = std::function<std::optional<QString>()>;

    static VKLSysConf& shared();

    // The shared instance reads the application-specific machine identifier, a keyed hash of
    // the machine id, never the machine id itself.
    explicit VKLSysConf(SerialNumberSource serialNumberSource = {});

    // "Mozilla/5.0 (X11; Linux <arch>; <system> <version>) AppleWebKit/603.2.4 (KHTML, like
    // Gecko) <name>/<version>".
    QString appUserAgent();
    QString appName();
    QString appIdentifier();
    QString appVersion();
    QString appBuild();
    // appVersion + " (" + appBuild + ")".
    QString formattedAppVersion();
    // The user's first preferred language; "(not set)" when there is none.
    QString userLanguage();
    QString systemLanguage();
    // The primary screen in device-independent pixels, "1680.0x1050.0"; "0.0x0.0" without one.
    QString screenResolution();
    // The system's version as major.minor.patch ("12.0.0").
    QString formattedSystemVersion();
    // The machine's identifier for this program; looked up once, none when there is none.
    std::optional<QString> macSerialNumber();
    // The machine's identifier when it has one; otherwise one made up once and kept under the
    // setting "app_device_id".
    QString appDeviceID();

    // What a fact reads when the program does not know it.
    static QString notSet();

private:
    QString fact(std::optional<QString>& field, const std::function<QString()>& compute);

    std::recursive_mutex m_mutex;
    SerialNumberSource m_serialNumberSource;
    std::optional<QString> m_appUserAgent;
    std::optional<QString> m_appName;
    std::optional<QString> m_appIdentifier;
    std::optional<QString> m_appVersion;
    std::optional<QString> m_appBuild;
    std::optional<QString> m_formattedAppVersion;
    std::optional<QString> m_userLanguage;
    std::optional<QString> m_screenResolution;
    std::optional<QString> m_systemLanguage;
    std::optional<QString> m_formattedSystemVersion;
    std::optional<std::optional<QString>> m_macSerialNumber;
    std::optional<QString> m_appDeviceID;
};

// The MD5 digest (RFC 1321) of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString md5Hex(const QString& text);
