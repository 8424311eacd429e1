#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <optional>

namespace platform {

// The fields of os-release(5) that describe the running system.
struct OsRelease {
    QString id;         // "debian"
    QString name;       // "Debian GNU/Linux"
    QString version;    // "12 (bookworm)"
    QString versionId;  // "12"
    QString prettyName; // "Debian GNU/Linux 12 (bookworm)"
};

// Reads the shell-style assignments of an os-release file: values bare, in double quotes (with
// backslash escapes) or in single quotes; comments and other lines are skipped.
OsRelease parseOsRelease(const QByteArray& data);
// The first of the files that can be read (/etc/os-release, then /usr/lib/os-release).
std::optional<OsRelease> readOsRelease(const QStringList& files = {
                                           QStringLiteral("/etc/os-release"),
                                           QStringLiteral("/usr/lib/os-release")});

// The system's name ("Debian GNU/Linux"), from os-release, else the kernel's ("linux").
QString systemName();
// The system's version as a person reads it ("Debian GNU/Linux 12 (bookworm)").
QString systemVersionText();
// The system's version as numbers: os-release's VERSION_ID ("12", "22.04"); a system without
// one (a rolling release) gives the kernel's version.
QVersionNumber systemVersion();

// The user's preferred languages, most preferred first, as BCP 47 tags ("de-DE", "de", …);
// empty when the user runs in the C or POSIX locale, which names no language.
QStringList preferredLanguages();

// The size of the primary screen in device-independent pixels; absent without a screen (or
// without a GUI application object).
std::optional<QSize> primaryScreenSize();

} // namespace platform
