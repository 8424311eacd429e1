/*
 * Answers questions about the running system from os-release, Qt and the kernel. The name and
 * version functions share one path: readOsRelease() takes the first file that opens,
 * parseOsRelease() splits it into fields, unquote() strips the shell quoting, and a field without
 * a usable value sends the caller to QSysInfo. Nothing is cached here, so each of them reads the
 * file again.
 */
#include "SystemFacts.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>

namespace platform {

namespace {

QString unquote(const QByteArray& raw)
{
    const QString value = QString::fromUtf8(raw.trimmed());
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) &&
        value.endsWith(QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    if (!(value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
          value.endsWith(QLatin1Char('"'))))
        return value;
    QString result;
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        result.append(inner[i]);
    }
    return result;
}

} // namespace

OsRelease parseOsRelease(const QByteArray& data)
{
    OsRelease release;
    for (const QByteArray& line : data.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        // A missing "=" gives -1 and an empty key gives 0, so both are skipped. When a key comes
        // twice, the later line wins.
        if (trimmed.startsWith('#') || equals <= 0)
            continue;
        const QByteArray key = trimmed.left(equals);
        const QString value = unquote(trimmed.mid(equals + 1));
        if (key == "ID")
            release.id = value;
        else if (key == "NAME")
            release.name = value;
        else if (key == "VERSION")
            release.version = value;
        else if (key == "VERSION_ID")
            release.versionId = value;
        else if (key == "PRETTY_NAME")
            release.prettyName = value;
    }
    return release;
}

std::optional<OsRelease> readOsRelease(const QStringList& files)
{
    for (const QString& path : files) {
        QFile file(path);
        // The first file that opens decides alone: a field it lacks is not looked up in the next
        // one.
        if (file.open(QIODevice::ReadOnly))
            return parseOsRelease(file.readAll());
    }
    return std::nullopt;
}

QString systemName()
{
    const auto release = readOsRelease();
    if (release && !release->name.isEmpty())
        return release->name;
    return QSysInfo::kernelType();
}

QString systemVersionText()
{
    const auto release = readOsRelease();
    if (release && !release->prettyName.isEmpty())
        return release->prettyName;
    return QSysInfo::prettyProductName();
}

QVersionNumber systemVersion()
{
    const auto release = readOsRelease();
    if (release) {
        // "22.04" gives the segments 22 and 4; an empty or wordy VERSION_ID gives a null version
        // and falls through to the kernel's.
        const QVersionNumber version = QVersionNumber::fromString(release->versionId);
        if (!version.isNull())
            return version;
    }
    return QVersionNumber::fromString(QSysInfo::kernelVersion());
}

QStringList preferredLanguages()
{
    QStringList languages;
    for (const QString& language : QLocale::system().uiLanguages()) {
        if (language != QLatin1String("C") && language != QLatin1String("POSIX") &&
            !language.isEmpty())
            languages.append(language);
    }
    return languages;
}

std::optional<QSize> primaryScreenSize()
{
    // The cast is also null when no application object exists at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->geometry().size();
}

} // namespace platform
