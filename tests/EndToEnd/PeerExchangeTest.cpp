// Cut and paste between the program and the desktop's other file managers on one X server:
// the bytes a peer reads from our clipboard, a peer's cut pasted here, and pcmanfm-qt itself
// on both sides.

#include "EndToEnd/EndToEndFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

namespace {

class PeerExchangeTest : public EndToEndFixture {
protected:
    // No window: a drag between windows goes by points of the screen.
    static inline const QString onScreen;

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

    // Ctrl+A, Ctrl+X in the peer's window until the clipboard holds the cut of `files`, as a
    // user presses the keys again when the first time cut nothing: the peer lists a file that
    // just arrived only once its folder watch told it, and Ctrl+A before that selects nothing.
    bool cutAllIn(const QString& peer, const QStringList& files)
    {
        QString expected = QStringLiteral("cut");
        for (const QString& file : files)
            expected += u'\n' + uri(file);
        const auto cut = [&] {
            const QString offered = clipboardText(QStringLiteral("x-special/gnome-copied-files"));
            return offered == expected || offered == expected + u'\n';
        };
        const QDeadlineTimer deadline(scaledTimeout(20000));
        while (!deadline.hasExpired()) {
            if (press(peer, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+x")}) &&
                waitUntil(cut, 1000))
                return true;
        }
        return false;
    }

    // The peer's window beside the program's, right of its first pane, so that neither covers
    // what a drag leaves from or lands on (no window manager places them here).
    bool placeBeside(const QString& peer, const QString& window)
    {
        const QRect ours = xdo().geometry(window);
        const int left = ours.left() + paneFrame(window, 1).right() + 20;
        return xdo().run({QStringLiteral("windowsize"), peer, QStringLiteral("460"),
                          QStringLiteral("480")}) &&
               xdo().run({QStringLiteral("windowmove"), peer, QString::number(left),
                          QString::number(ours.top())}) &&
               xdo().focus(peer) && waitUntil([&] { return xdo().geometry(peer).left() == left; });
    }

    // Ctrl+A in the peer and where its first selected item is drawn on the screen: the first
    // band, from the top of its window, that the selection changed.
    QRect selectAllInPeer(const QString& peer)
    {
        if (!xdo().focus(peer) || !waitForSteadyScreen())
            return {};
        const QImage before = grabScreen();
        if (!xdo().keys({QStringLiteral("ctrl+a")}) || !waitForScreenChange(before) ||
            !waitForSteadyScreen())
            return {};
        const QImage after = grabScreen();
        const QRect area = xdo().geometry(peer).intersected(after.rect());
        QRect band;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QRect row;
            for (int x = area.left(); x <= area.right(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y))
                    row |= QRect(x, y, 1, 1);
            }
            if (row.isEmpty() && !band.isEmpty())
                break;
            band |= row;
        }
        return band;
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
// pasted here moves it back.
TEST_F(PeerExchangeTest, CutAndPasteWithPcmanfmQtMovesBothWays)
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
    ASSERT_TRUE(cutAllIn(peer, {theirs + QStringLiteral("/note.txt")}))
        << clipboardText(QStringLiteral("x-special/gnome-copied-files")).toStdString();
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(press(window, {QStringLiteral("ctrl+v")}));
    EXPECT_TRUE(waitUntil([&] { return contentOf(note) == "n\n"; }));
    EXPECT_FALSE(QFileInfo::exists(theirs + QStringLiteral("/note.txt"))) << "copied, not moved";
}

// pcmanfm-qt beside the program: a file dragged from a pane into its window moves there (Shift
// held: without a key pcmanfm-qt asks by a menu), and dragged from its window onto the pane it
// moves back.
TEST_F(PeerExchangeTest, DragsWithPcmanfmQtBothWays)
{
    const QString note = makeFile(QStringLiteral("ours/note.txt"), "n\n");
    const QString theirs = home() + QStringLiteral("/theirs");
    QDir().mkpath(theirs);
    const QString window = startOn({home() + QStringLiteral("/ours")});
    ASSERT_FALSE(window.isEmpty());
    const QString peer = startPcmanfm(theirs);
    ASSERT_FALSE(peer.isEmpty()) << "pcmanfm-qt showed no window";
    const QPoint origin = xdo().geometry(window).topLeft();
    const QRect row = selectAllAndFindRow(window, 1);
    ASSERT_FALSE(row.isEmpty());
    ASSERT_TRUE(placeBeside(peer, window));
    const QRect peerFrame = xdo().geometry(peer);
    const QPoint intoPeer(peerFrame.left() + peerFrame.width() * 2 / 3,
                          peerFrame.top() + peerFrame.height() * 2 / 3);
    ASSERT_TRUE(drag(onScreen, origin + QPoint(row.left() + 40, row.center().y()), intoPeer,
                     QStringLiteral("shift")));
    EXPECT_TRUE(waitUntil([&] { return contentOf(theirs + QStringLiteral("/note.txt")) == "n\n"; }))
        << "pcmanfm-qt took no drop";
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(note); })) << "copied, not moved";

    // Back: the file as pcmanfm-qt draws it, dragged onto the pane's empty rows.
    QRect item;
    ASSERT_TRUE(waitUntil([&] { return !(item = selectAllInPeer(peer)).isEmpty(); }))
        << "pcmanfm-qt selected nothing";
    const QRect pane = paneFrame(window, 1).translated(origin);
    ASSERT_TRUE(drag(onScreen, item.center(),
                     QPoint(pane.center().x(), pane.top() + pane.height() * 7 / 10)));
    EXPECT_TRUE(waitUntil([&] { return contentOf(note) == "n\n"; })) << "the pane took no drop";
    EXPECT_FALSE(QFileInfo::exists(theirs + QStringLiteral("/note.txt"))) << "copied, not moved";
}

// What an archive manager drags out of an archive exists nowhere yet: it offers only to save
// the file itself where it is dropped. Dropped on a pane, the file is written into its folder
// under the last part of the name proposed, numbered beside a file of the same name, which
// stays as it was.
TEST_F(PeerExchangeTest, AFileAnArchiveManagerSavesItselfArrivesInThePane)
{
    const QString to = home() + QStringLiteral("/to");
    const QString same = makeFile(QStringLiteral("to/from archive.txt"), "mine\n");
    const QString window = startOn({to});
    ASSERT_FALSE(window.isEmpty());
    m_peer = std::make_unique<QProcess>();
    m_peer->setProcessEnvironment(programEnvironment());
    m_peer->start(QStringLiteral(DIRECT_SAVE_SOURCE), {QStringLiteral("../../from archive.txt"),
                                                       QStringLiteral("saved by its source")});
    ASSERT_TRUE(m_peer->waitForStarted(10000));
    const QString source = waitForWindow(QStringLiteral("Direct save source"));
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(placeBeside(source, window));
    const QRect pane = paneFrame(window, 1).translated(xdo().geometry(window).topLeft());
    ASSERT_TRUE(drag(onScreen, xdo().geometry(source).center(),
                     QPoint(pane.center().x(), pane.top() + pane.height() * 7 / 10)));
    EXPECT_TRUE(waitUntil([&] {
        return contentOf(to + QStringLiteral("/from archive 2.txt")) == "saved by its source";
    })) << QDir(to).entryList(QDir::Files).join(u", ").toStdString();
    EXPECT_EQ(contentOf(same), "mine\n");
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/from archive.txt")))
        << "the proposed name led out of the folder";
}
