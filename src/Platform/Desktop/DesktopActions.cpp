/*
 * Covers small desktop tasks: showing files in a file browser, printing them and writing mail.
 * revealInFileManager() acts through a SystemDesktop, while printCommand() and mailtoUrl() just
 * return a value for the caller to use.
 */
#include "DesktopActions.h"
#include "Platform/Files/FilePath.h"


namespace platform {

void revealInFileManager(const QStringList& paths, SystemDesktop& desktop)
{
    if (paths.isEmpty())
        return;
    QList<QUrl> items;
    for (const QString& path : paths)
        items.append(QUrl::fromLocalFile(path));
    // The answer may come after this function has returned, so the paths are copied; the desktop
    // is held by reference and must live until then.
    desktop.showItems(items, [&desktop, paths](bool shown) {
        if (shown)
            return;
        QStringList folders;
        for (const QString& path : paths) {
            const QString folder = parentFolder(path);
            if (!folders.contains(folder))
                folders.append(folder);
        }
        for (const QString& folder : folders)
            desktop.openUrl(QUrl::fromLocalFile(folder));
    });
}

LaunchCommand printCommand(const QStringList& paths)
{
    // "--" ends the options, so no file name can be read as one.
    return {QStringLiteral("lp"), QStringList{QStringLiteral("--")} + paths, QString()};
}

QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body)
{
    QString crlfBody = body;
    // Existing CRLF pairs are reduced to LF first, or the next step would turn them into CR CR LF.
    // "a\r\nb\nc" ends as "a\r\nb\r\nc".
    crlfBody.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlfBody.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(address, "@") +
                               "?subject=" + QUrl::toPercentEncoding(subject) +
                               "&body=" + QUrl::toPercentEncoding(crlfBody);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace platform
