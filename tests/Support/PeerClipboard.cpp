/*
 * Compares the clipboard's raw bytes, format by format, with those built from the file's encoded
 * URI and the kind of offer. Checking goes on after a mismatch, so one result lists them all.
 */
#include "PeerClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace tarnix::test {

::testing::AssertionResult clipboardOffersToPeers(const QString& file, PeerOffer offer)
{
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    if (!offered)
        return ::testing::AssertionFailure() << "the clipboard holds nothing";
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
    const QByteArray verb = offer == PeerOffer::cut ? "cut\n" : "copy\n";
    const std::pair<const char*, QByteArray> expected[] = {
        {"x-special/gnome-copied-files", verb + uri},
        {"x-special/mate-copied-files", verb + uri},
        {"text/uri-list", uri + "\r\n"},
    };
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto differs = [&](const char* format, const QByteArray& held, const QByteArray& meant) {
        // Only the first mismatch replaces the success; a new failure each time would drop the
        // text gathered so far.
        if (result)
            result = ::testing::AssertionFailure();
        result << "\n  " << format << " holds \"" << held.toStdString() << "\", not \""
               << meant.toStdString() << "\"";
    };
    for (const auto& [format, bytes] : expected) {
        const QByteArray held = offered->data(QString::fromLatin1(format));
        if (held != bytes)
            differs(format, held, bytes);
    }
    // KDE's programs take the URI list as a copy unless this mark says it is a cut.
    const QByteArray mark = offered->data(QStringLiteral("application/x-kde-cutselection"));
    // A copy passes with the mark absent or holding anything but "1".
    if ((mark == "1") != (offer == PeerOffer::cut))
        differs("application/x-kde-cutselection", mark, offer == PeerOffer::cut ? "1" : "(no 1)");
    return result;
}

} // namespace tarnix::test
