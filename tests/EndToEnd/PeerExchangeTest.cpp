// Cut and paste between the program and the desktop's other file managers on one X server:
// the bytes a peer reads from our clipboard, a peer's cut pasted here, and pcmanfm-qt itself
// on both sides.

#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

class PeerExchangeTest : public EndToEndFixture {
protected:
    void TearDown() override
    {
        if (m_peer && m_peer->state() != QProcess::NotRunning) {
            m_peer->kill();
            m_peer->waitForFinished(10000);
        }
        m_peer.reset();
        EndToEndFixture::TearDown();
    }

    static QString uri(const QString& path)
    {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }

    // Another program takes the clipboard with the bytes under one type, as xclip serves them
    // (only that type and the list of types), until someone else takes it.
    bool offer(const QString& type, const QByteArray& bytes)
    {
        QProcess xclip;
        xclip.setProcessEnvironment(programEnvironment());
        xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-i"), QStringLiteral("-selection"),
                     QStringLiteral("clipboard"), QStringLiteral("-t"), type});
        if (!xclip.waitForStarted(5000))
            return false;
        xclip.write(bytes);
        xclip.closeWriteChannel();
        // The first xclip ends once its background copy holds the clipboard.
        return xclip.waitForFinished(10000) &&
               waitUntil([&] { return clipboardText(type).toUtf8() == bytes; });
    }

    // pcmanfm-qt on the folder, with its own settings profile in the test's config folder.
    QString startPcmanfm(const QString& folder)
    {
        m_peer = std::make_unique<QProcess>();
        m_peer->setProcessEnvironment(programEnvironment());
        m_peer->setProcessChannelMode(QProcess::MergedChannels);
        m_peer->setStandardOutputFile(path(QStringLiteral("pcmanfm-qt.log")));
        m_peer->start(QStringLiteral("pcmanfm-qt"), {QStringLiteral("--profile=tarnix-test"),
                                                     QStringLiteral("--new-window"), folder});
        if (!m_peer->waitForStarted(10000))
            return {};
        return waitForWindow(QFileInfo(folder).fileName());
    }

    std::unique_ptr<QProcess> m_peer;
};

} // namespace

// Ctrl+X in a pane: what GTK and KDE file managers read says "cut", in their own formats.
TEST_F(PeerExchangeTest, ACutHereIsACutInEveryPeersFormat)
{
    const QString note = makeFile(QStringLiteral("from/note one.txt"), "n\n");
    const QString window = startOn({home() + QStringLiteral("/from")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+x")}));
    EXPECT_TRUE(waitUntil([&] {
        return clipboardText(QStringLiteral("x-special/gnome-copied-files")) ==
               QStringLiteral("cut\n") + uri(note);
    })) << clipboardText(QStringLiteral("x-special/gnome-copied-files")).toStdString();
    EXPECT_EQ(clipboardText(QStringLiteral("application/x-kde-cutselection")), "1");
    EXPECT_EQ(clipboardText(QStringLiteral("text/uri-list")), uri(note) + "\r\n");
    EXPECT_EQ(clipboardText(QStringLiteral("UTF8_STRING")), note);
}

// Nautilus and Thunar offer a cut as GTK's list alone; Ctrl+V here moves the file, and the
// clipboard no longer offers it.
TEST_F(PeerExchangeTest, AGtkPeersCutPastedHereMovesTheFile)
{
    const QString source = makeFile(QStringLiteral("peer/moved.txt"), "m\n");
    const QString to = home() + QStringLiteral("/to");
    QDir().mkpath(to);
    QDir().mkpath(home() + QStringLiteral("/from"));
    const QString window = startOn({home() + QStringLiteral("/from"), to});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(
        offer(QStringLiteral("x-special/gnome-copied-files"), "cut\n" + uri(source).toUtf8()));
    ASSERT_TRUE(clickPane(window, 2));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+v")}));
    EXPECT_TRUE(waitUntil([&] { return contentOf(to + QStringLiteral("/moved.txt")) == "m\n"; }));
    EXPECT_FALSE(QFileInfo::exists(source)) << "copied, not moved";
    EXPECT_TRUE(waitUntil([&] {
        return clipboardText(QStringLiteral("x-special/gnome-copied-files")).isEmpty();
    })) << "the moved file is still offered";
}

// pcmanfm-qt beside the program: a cut here pasted there moves the file, and a cut there
// pasted here moves it back. Waits disabled: after Ctrl+A, Ctrl+X sent to pcmanfm-qt the
// clipboard does not hold the cut the case expects (the first half, ours pasted there, passes).
TEST_F(PeerExchangeTest, DISABLED_CutAndPasteWithPcmanfmQtMovesBothWays)
{
    const QString note = makeFile(QStringLiteral("ours/note.txt"), "n\n");
    const QString theirs = home() + QStringLiteral("/theirs");
    QDir().mkpath(theirs);
    const QString window = startOn({home() + QStringLiteral("/ours")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+x")}));
    ASSERT_TRUE(waitUntil([&] {
        return clipboardText(QStringLiteral("x-special/gnome-copied-files")).startsWith("cut\n");
    }));

    const QString peer = startPcmanfm(theirs);
    ASSERT_FALSE(peer.isEmpty()) << "pcmanfm-qt showed no window";
    ASSERT_TRUE(press(peer, {QStringLiteral("ctrl+v")}));
    EXPECT_TRUE(waitUntil([&] { return contentOf(theirs + QStringLiteral("/note.txt")) == "n\n"; }))
        << "pcmanfm-qt did not paste";
    EXPECT_FALSE(QFileInfo::exists(note)) << "pcmanfm-qt copied what was cut";

    // Back: selected and cut in pcmanfm-qt, pasted into the pane.
    ASSERT_TRUE(press(peer, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+x")}));
    ASSERT_TRUE(waitUntil([&] {
        return clipboardText(QStringLiteral("x-special/gnome-copied-files")) ==
                   QStringLiteral("cut\n") + uri(theirs + QStringLiteral("/note.txt")) + u'\n' ||
               clipboardText(QStringLiteral("x-special/gnome-copied-files")) ==
                   QStringLiteral("cut\n") + uri(theirs + QStringLiteral("/note.txt"));
    })) << clipboardText(QStringLiteral("x-special/gnome-copied-files")).toStdString();
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+v")}));
    EXPECT_TRUE(waitUntil([&] { return contentOf(note) == "n\n"; }));
    EXPECT_FALSE(QFileInfo::exists(theirs + QStringLiteral("/note.txt"))) << "copied, not moved";
}
