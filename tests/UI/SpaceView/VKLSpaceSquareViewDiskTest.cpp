// A pane's views as the disk changes under them, reached as a user reaches them: the view type
// switched by its keys, files made and removed by another program, a volume unmounted.

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Model/VKLBackgroundAnswers.h"
#include "Model/VKLParallelSlices.h"
#include "Operations/VKLFileOperationItemCopier.h"
#include "Operations/VKLFileOperationManager.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/Files/FactReads.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/EventDrain.h"
#include "Support/Eventually.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/PaneWindowTest.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/WorkerGate.h"
#include "UI/Basic/ToastView.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceMessageView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceStatusBar.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using Type = VKLSpaceViewType;

const char* nameOf(Type type)
{
    switch (type) {
    case Type::icons:
        return "icons";
    case Type::list:
        return "list";
    case Type::columns:
        return "columns";
    default:
        return "none";
    }
}

// The watches of every inotify instance of this process, as the kernel lists them.
int inotifyWatchCount()
{
    int watches = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fds.filePath(fd));
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        if (length <= 0 || QByteArray(target, int(length)) != "anon_inode:inotify")
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            watches += line.startsWith("inotify wd:") ? 1 : 0;
    }
    return watches;
}

// The threads of this process by name, the pools' workers left out: a pool keeps an idle
// worker for a while and makes one when work comes, however often the view type changed.
std::map<QByteArray, int> namedThreads()
{
    std::map<QByteArray, int> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll().trimmed();
        if (name != "Thread (pooled)")
            ++threads[name];
    }
    return threads;
}

class VKLSpaceSquareViewDiskTest : public tarnix::test::PaneWindowTest {
protected:
    void SetUp() override
    {
        PaneWindowTest::SetUp();
        VKLConf::spaceBottomStatusbarVisible().set(true);
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            writeFile(path(QStringLiteral("shown/") + QLatin1String(name)), "x");
    }

    // The key of a view type (Ctrl+1 icons, Ctrl+2 list, Ctrl+3 columns) pressed where the
    // keyboard is.
    void press(Type type)
    {
        const Qt::Key key = type == Type::icons  ? Qt::Key_1
                            : type == Type::list ? Qt::Key_2
                                                 : Qt::Key_3;
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused) << "nothing has the keyboard before " << nameOf(type);
        QTest::keyClick(focused, key, Qt::ControlModifier);
        ASSERT_EQ(pane->viewType(), type)
            << "the key went to a " << focused->metaObject()->className() << " "
            << focused->objectName().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->isVisible(); }));
    }

    QString statusText() const
    {
        VKLSpaceView* view = pane->contentView();
        if (auto* columns = qobject_cast<VKLSpaceColumnsView*>(view))
            return columns->bottomText();
        const auto* bar = view->findChild<VKLSpaceStatusBar*>();
        return bar ? bar->text() : QString();
    }

    static QStringList diskNames(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Waits until the shown view draws exactly what the folder holds and its bar counts it.
    bool showsTheDisk(const QString& folder) const
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList disk = diskNames(folder);
                const QString count = disk.size() == 1
                                          ? QStringLiteral("1 item")
                                          : QStringLiteral("%1 items").arg(disk.size());
                return shownNames() == disk && statusText().startsWith(count);
            },
            10000);
    }

    // Another program makes one file and removes another in the folder.
    static void changeFromOutside(const QString& folder, const QString& made,
                                  const QString& removed)
    {
        QProcess shell;
        shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("touch \"$1/$2\" && rm \"$1/$3\""),
                     QStringLiteral("sh"), folder, made, removed});
        ASSERT_TRUE(shell.waitForFinished(10000));
        ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    }

    // How many of the pane's views follow the disk; the shown one must be among them.
    int liveViews() const
    {
        int live = 0;
        for (Type type : {Type::icons, Type::list, Type::columns}) {
            const VKLSpaceView* view = pane->contentViewOf(type);
            if (view && view->followsChanges()) {
                ++live;
                EXPECT_EQ(view, pane->contentView()) << nameOf(type) << " follows while hidden";
            }
        }
        return live;
    }
};

// List, icons, columns, list and back again: after every switch another program adds a file
// and removes one, and the view shown draws what the folder holds, its bar counting the same.
// A view shown before, now hidden, must not take the change in its place.
TEST_F(VKLSpaceSquareViewDiskTest, EveryViewTypeFollowsTheDiskAfterSwitches)
{
    const QString folder = path("shown");
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    ASSERT_TRUE(showsTheDisk(folder)) << shownNames().join(',').toStdString();
    const Type steps[] = {Type::icons, Type::columns, Type::list,  Type::icons,
                          Type::list,  Type::columns, Type::icons, Type::list};
    int made = 0;
    QStringList removable = diskNames(folder);
    for (Type type : steps) {
        ASSERT_NO_FATAL_FAILURE(press(type));
        ASSERT_TRUE(showsTheDisk(folder)) << nameOf(type) << " right after the switch";
        const QString name = QStringLiteral("new-%1.txt").arg(++made);
        ASSERT_NO_FATAL_FAILURE(changeFromOutside(folder, name, removable.takeFirst()));
        removable << name;
        EXPECT_TRUE(showsTheDisk(folder))
            << nameOf(type) << " shows " << shownNames().join(',').toStdString() << " with \""
            << statusText().toStdString() << "\", the folder holds "
            << diskNames(folder).join(',').toStdString();
        EXPECT_EQ(liveViews(), 1) << nameOf(type);
    }
}

// Another program makes thousands of files in the shown folder as fast as it can and removes
// a third of them: more events than the kernel's queue holds come while the list takes in rows,
// and the list ends showing exactly what the folder holds.
TEST_F(VKLSpaceSquareViewDiskTest, TheListFollowsABurstOfChangesFromAnotherProgram)
{
    const QString folder = path("shown");
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    ASSERT_TRUE(showsTheDisk(folder));
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 // Removed a hundred at a time: one rm per file would make the burst a
                 // crawl of forks on a loaded machine.
                 QStringLiteral("cd \"$1\" || exit 1; i=0; gone=; while [ $i -lt 9000 ]; do "
                                ": > burst-$i; [ $((i % 3)) -eq 0 ] && gone=\"$gone burst-$i\"; "
                                "i=$((i + 1)); [ $((i % 300)) -eq 0 ] && { rm -- $gone || exit 1; "
                                "gone=; }; done; exit 0"),
                 QStringLiteral("sh"), folder});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    ASSERT_EQ(diskNames(folder).size(), 3 + 6000);
    // The list sorts numbers by their value, the folder's listing by characters.
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return sorted(shownNames()) == diskNames(folder); }, 60000))
        << shownNames().size() << " rows for " << diskNames(folder).size() << " items";
}

// A folder big enough that its items are described on several threads while its last blocks
// are still being read, opened by a double click in the list: the list shows every item but
// those hidden by a leading dot or by the folder's ".hidden" file, and its bar counts them.
TEST_F(VKLSpaceSquareViewDiskTest, ABigFolderOpenedByDoubleClickShowsEveryItemButTheHiddenOnes)
{
    makeDir(path("top/big"));
    const QByteArray folder = platform::encodeFileName(path("top/big/"));
    QStringList shown;
    QByteArray hiddenList;
    for (int i = 0; i < 6000; ++i) {
        const QByteArray name =
            (i % 97 == 0 ? "." : "") + QByteArray("item ") + QByteArray::number(i);
        const int fd = ::open((folder + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        if (i % 89 == 1)
            hiddenList += name + '\n';
        else if (!name.startsWith('.'))
            shown << QString::fromUtf8(name);
    }
    writeFile(path("top/big/.hidden"), hiddenList);
    shown.sort();
    ASSERT_NO_FATAL_FAILURE(openPane(path("top")));
    auto* outline = pane->contentView()->findChild<VKLSpaceListOutlineView*>();
    ASSERT_TRUE(outline);
    const QModelIndex row = outline->model()->index(0, 0, outline->rootIndex());
    ASSERT_EQ(row.data().toString(), "big");
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(row).center());
    const QString count = QStringLiteral("%1 items").arg(shown.size());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return pane->root()->path() == path("top/big") && shownNames() == shown &&
                   statusText().startsWith(count);
        },
        20000))
        << pane->root()->path().toStdString() << " shows " << shownNames().size()
        << " names with \"" << statusText().toStdString() << "\", expected " << shown.size();
}

// Names a load could mix up: alike but for case, the same word in its composed and decomposed
// accent forms, bytes that are not UTF-8 (a lone byte, a cut sequence, an overlong one, an
// encoded surrogate) beside the character a valid sequence makes of like bytes. Among thousands
// of others, so that one thread reads the folder partly itself and partly beside it and the
// names fall in parts on either side, the folder opened by a double click shows each once.
// Then another program renames and removes some: each change meets its own row, never its
// look-alike's.
TEST_F(VKLSpaceSquareViewDiskTest, NamesAlikeShowOnceAndFollowRenamesAndRemovalsByTheirOwnRows)
{
    const QList<QByteArray> alike = {"Report.txt",
                                     "report.txt",
                                     "REPORT.TXT",
                                     "R\xc3\xa9sum\xc3\xa9.txt",
                                     "Re\xcc\x81sume\xcc\x81.txt",
                                     "raw\xff.txt",
                                     "raw\xc3\xbf.txt",
                                     "raw\xc3.txt",
                                     "raw\xc0\xaf.txt",
                                     "raw\xed\xa0\x80.txt"};
    const auto shownOf = [](const QList<QByteArray>& names) {
        QStringList shown;
        for (const QByteArray& name : names)
            shown << platform::decodeFileName(name);
        shown.sort();
        return shown;
    };
    const auto threadsBack = qScopeGuard([] { VKLParallelSlices::setThreadLimit(8); });
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        VKLParallelSlices::setThreadLimit(threads);
        const QString top = path(QStringLiteral("top%1").arg(threads));
        makeDir(top + "/alike");
        const QByteArray folder = platform::encodeFileName(top + "/alike/");
        QList<QByteArray> names = alike;
        for (int i = 0; i < 5000; ++i)
            names << "item " + QByteArray::number(i);
        for (const QByteArray& name : names) {
            const int fd =
                ::open((folder + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ::close(fd);
        }
        ASSERT_NO_FATAL_FAILURE(openPane(top));
        auto* outline = pane->contentView()->findChild<VKLSpaceListOutlineView*>();
        ASSERT_TRUE(outline);
        const QModelIndex row = outline->model()->index(0, 0, outline->rootIndex());
        ASSERT_EQ(row.data().toString(), "alike");
        QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {},
                           outline->visualRect(row).center());
        QStringList shown = shownOf(names);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return pane->root()->path() == top + "/alike" && shownNames() == shown; }, 20000))
            << shownNames().size() << " names shown for " << shown.size();

        const auto change = [&](const QByteArray& from, const QByteArray& to) {
            const QByteArray source = folder + from;
            if (to.isEmpty())
                ASSERT_EQ(::unlink(source.constData()), 0) << std::strerror(errno);
            else
                ASSERT_EQ(::rename(source.constData(), (folder + to).constData()), 0)
                    << std::strerror(errno);
            names.removeOne(from);
            if (!to.isEmpty())
                names << to;
        };
        ASSERT_NO_FATAL_FAILURE(change("report.txt", "report moved.txt"));
        ASSERT_NO_FATAL_FAILURE(change("Re\xcc\x81sume\xcc\x81.txt", {}));
        ASSERT_NO_FATAL_FAILURE(change("raw\xff.txt", "raw\xfe.txt"));
        ASSERT_NO_FATAL_FAILURE(change("raw\xc3\xbf.txt", {}));
        ASSERT_NO_FATAL_FAILURE(change("REPORT.TXT", "Report.TXT"));
        shown = shownOf(names);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames() == shown; }, 20000));
        QStringList missing = shown;
        for (const QString& name : shownNames())
            missing.removeOne(name);
        EXPECT_TRUE(missing.isEmpty()) << missing.join('|').toStdString();
    }
}

// Switching back and forth many times leaves exactly one view following the folder and adds no
// watch, no named thread and no running timer to what one round left.
TEST_F(VKLSpaceSquareViewDiskTest, SwitchingBackAndForthLeavesOneLiveViewAndNothingBehind)
{
    const QString folder = path("shown");
    writeFile(folder + QStringLiteral("/sub/inner.txt"), "x");
    ASSERT_NO_FATAL_FAILURE(openPane(folder));
    const Type round[] = {Type::icons, Type::columns, Type::list};
    const auto switchRound = [&] {
        for (Type type : round) {
            press(type);
            ASSERT_TRUE(showsTheDisk(folder)) << nameOf(type);
        }
    };
    const auto activeTimers = [&] {
        int active = 0;
        for (const QTimer* timer : pane->findChildren<QTimer*>())
            active += timer->isActive() ? 1 : 0;
        return active;
    };
    // Settled: the views' delayed work (a column's listing, focus hand-overs) has run, and the
    // shown view's cycle of changes has nothing left to read or watch (its timer belongs to no
    // widget, so the pane's timers do not show it: a tick after the wait would still change
    // the watches).
    const auto settle = [&] {
        EXPECT_TRUE(tarnix::test::drainPostedEvents());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return liveViews() == 1 && activeTimers() == 0 &&
                   !pane->contentView()->drainCycleRunning();
        }));
    };
    ASSERT_NO_FATAL_FAILURE(switchRound());
    settle();
    const int watches = inotifyWatchCount();
    const auto threads = namedThreads();
    EXPECT_GT(watches, 0) << "the shown folder is not watched";

    const int rounds = 10;
    for (int i = 0; i < rounds; ++i)
        ASSERT_NO_FATAL_FAILURE(switchRound());
    settle();
    EXPECT_EQ(inotifyWatchCount(), watches);
    // A pool's workers carry the pool's name, and a pool may start one of its few threads
    // only now (its first work may come in a later round when the machine is slow to answer);
    // a thread left behind by a switch would add one for each of the rounds.
    for (const auto& [name, count] : namedThreads()) {
        const auto before = threads.find(name);
        const int had = before == threads.end() ? 0 : before->second;
        EXPECT_LT(count - had, rounds) << name.toStdString() << ", " << had << " before";
    }
    EXPECT_EQ(liveViews(), 1);
    EXPECT_EQ(activeTimers(), 0);
}

// A tmpfs mounted in place is the volume: its folder listed, then unmounted. Mounting needs
// root; where it cannot mount the case fails and says so rather than passing unseen.
class MountedFolder {
public:
    explicit MountedFolder(const QString& mountPoint)
        : m_point(QFile::encodeName(mountPoint))
    {
        if (::mount("tarnix-test", m_point.constData(), "tmpfs", 0, "size=1m") == 0)
            m_mounted = true;
        else
            m_error = std::strerror(errno);
    }
    ~MountedFolder()
    {
        if (m_mounted)
            ::umount2(m_point.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    const std::string& error() const { return m_error; }
    // A plain unmount, as the desktop's eject does; a volume kept busy refuses it.
    bool unmount()
    {
        if (m_mounted && ::umount(m_point.constData()) == 0)
            m_mounted = false;
        else if (m_mounted)
            m_error = std::strerror(errno);
        return !m_mounted;
    }

private:
    QByteArray m_point;
    bool m_mounted = false;
    std::string m_error;
};

TEST_F(VKLSpaceSquareViewDiskTest, AFolderOnAnUnmountedVolumeShowsItIsMissingAtOnce)
{
    struct Case {
        const char* shown; // below the mount point
        Type type;
    };
    for (const Case& c :
         {Case{"", Type::list}, Case{"/photos", Type::icons}, Case{"/photos", Type::columns}}) {
        SCOPED_TRACE(std::string(nameOf(c.type)) + " on \"" + c.shown + "\"");
        const QString point = path(QStringLiteral("volume-%1").arg(int(c.type)));
        makeDir(point);
        MountedFolder volume(point);
        ASSERT_TRUE(volume.isMounted()) << "a tmpfs cannot be mounted here (" << volume.error()
                                        << "); this case needs root to follow a real unmount";
        const QString folder = point + QLatin1String(c.shown);
        for (const char* name : {"one.jpg", "two.jpg"})
            writeFile(folder + QLatin1Char('/') + QLatin1String(name), "x");
        // The program follows the real mount table from its start.
        VKLDataCenter::shared().startVolumeTracking();
        ASSERT_NO_FATAL_FAILURE(openPane(folder));
        if (c.type != Type::list) {
            ASSERT_NO_FATAL_FAILURE(press(c.type));
        }
        ASSERT_TRUE(showsTheDisk(folder));

        ASSERT_TRUE(QTest::qWaitFor([&] { return volume.unmount(); }, 5000))
            << "the pane keeps the volume busy: " << volume.error();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return pane->messageView()->isVisible() && !pane->contentView()->isVisible() &&
                       pane->messageView()->messageLabel()->text() == "Directory not found.";
            },
            3000))
            << "still listed: " << shownNames().join(',').toStdString();
        EXPECT_FALSE(pane->contentView()->followsChanges());
        pane.reset();
    }
}

// Another program removes or moves the shown folder: the pane goes to the nearest folder
// still there and says why, in every view type, instead of a folder no longer there; a pane
// beside it on that folder keeps the item selected there. Gone with its folder, the pane goes
// one further up.
TEST_F(VKLSpaceSquareViewDiskTest, AFolderRemovedOrMovedByAnotherProgramLeavesForTheNearestOneLeft)
{
    struct Case {
        Type type;
        bool moved;
        bool parentToo;
    };
    for (const Case& c : {Case{Type::list, false, false}, Case{Type::icons, false, false},
                          Case{Type::columns, false, false}, Case{Type::list, true, false},
                          Case{Type::columns, false, true}}) {
        SCOPED_TRACE(std::string(nameOf(c.type)) + (c.moved ? ", moved" : ", removed") +
                     (c.parentToo ? " with its folder" : ""));
        const QString parent = path(QStringLiteral("gone %1 %2").arg(int(c.type)).arg(c.moved));
        const QString folder = parent + QStringLiteral("/inner");
        writeFile(folder + QStringLiteral("/kept.txt"), "x");
        writeFile(parent + QStringLiteral("/beside.txt"), "x");
        VKLSpaceSquareView other(parent, false);
        other.setSquareDelegate(&window);
        other.switchViewType(Type::list);
        other.show();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return other.contentView()->isVisible() &&
                   other.contentView()->spaceStatus() == VKLSpaceStatus::normal &&
                   other.root()->childNamed("beside.txt");
        }));
        auto* otherList = other.contentView()->findChild<VKLSpaceListOutlineView*>();
        ASSERT_TRUE(otherList);
        const QModelIndexList beside = otherList->model()->match(
            otherList->model()->index(0, 0), Qt::DisplayRole, "beside.txt", 1, Qt::MatchExactly);
        ASSERT_EQ(beside.size(), 1);
        QTest::mouseClick(otherList->viewport(), Qt::LeftButton, {},
                          otherList->visualRect(beside.front()).center());
        const auto otherSelection = [&] {
            QStringList names;
            for (const VKLFileEntryPtr& entry : other.contentView()->selectedItems())
                names << entry->name;
            return names;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return otherSelection() == QStringList{"beside.txt"}; }));

        ASSERT_NO_FATAL_FAILURE(openPane(folder));
        if (c.type != Type::list) {
            ASSERT_NO_FATAL_FAILURE(press(c.type));
        }
        ASSERT_TRUE(showsTheDisk(folder));

        if (c.moved)
            ASSERT_TRUE(QDir().rename(folder, parent + QStringLiteral("/elsewhere")));
        else
            ASSERT_TRUE(QDir(c.parentToo ? parent : folder).removeRecursively());
        const QString left = c.parentToo ? root() : parent;
        const QString said = QStringLiteral("“inner” is no longer there: showing “%1”.")
                                 .arg(platform::nameOfPath(left));
        const auto toldWhy = [&] {
            for (const ToastView* toast : pane->findChildren<ToastView*>())
                if (toast->message() == said)
                    return true;
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return pane->root()->path() == left && toldWhy() && pane->contentView()->isVisible() &&
                   !pane->messageView()->isVisible() &&
                   pane->contentView()->spaceStatus() == VKLSpaceStatus::normal;
        })) << "shows "
            << pane->root()->path().toStdString() << ", " << shownNames().join(',').toStdString();
        if (!c.parentToo) {
            EXPECT_TRUE(showsTheDisk(parent)) << shownNames().join(',').toStdString();
            EXPECT_EQ(pane->viewType(), c.type);
            EXPECT_EQ(otherSelection(), QStringList{"beside.txt"});
        }
        EXPECT_TRUE(pane->contentView()->followsChanges());
        pane.reset();
    }
}

// Where the pane goes for a removed folder is looked for on a worker, as a dead mount may never
// answer: the pane says at once that the folder is missing, and a user who goes elsewhere
// before the answer comes stays there, the answer dropped.
TEST_F(VKLSpaceSquareViewDiskTest, AUserWhoGoesElsewhereBeforeTheNearestFolderIsFoundStaysThere)
{
    const QString top = path("top");
    writeFile(top + QStringLiteral("/late/inner/kept.txt"), "x");
    writeFile(top + QStringLiteral("/late/beside.txt"), "x");
    writeFile(top + QStringLiteral("/beside.txt"), "x");
    ASSERT_NO_FATAL_FAILURE(openPane(top));
    const auto openRow = [&](const QString& name) {
        auto* outline = pane->contentView()->findChild<VKLSpaceListOutlineView*>();
        ASSERT_TRUE(outline);
        const QModelIndexList rows =
            outline->model()->match(outline->model()->index(0, 0, outline->rootIndex()),
                                    Qt::DisplayRole, name, 1, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {},
                           outline->visualRect(rows.front()).center());
    };
    ASSERT_NO_FATAL_FAILURE(openRow(QStringLiteral("late")));
    ASSERT_TRUE(showsTheDisk(top + QStringLiteral("/late")));
    ASSERT_NO_FATAL_FAILURE(openRow(QStringLiteral("inner")));
    ASSERT_TRUE(showsTheDisk(top + QStringLiteral("/late/inner")));

    // Every thread that answers about the disk held, as a hung mount would hold them.
    platform::WorkerPool& answers = backgroundAnswerWorkers();
    tarnix::test::WorkerGate gate;
    std::atomic<int> held{0};
    for (int thread = 0; thread < answers.maxThreads(); ++thread) {
        answers.run([&] {
            ++held;
            gate.block();
        });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return held == answers.maxThreads(); }));
    ASSERT_TRUE(QDir(top + QStringLiteral("/late/inner")).removeRecursively());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return pane->messageView()->isVisible() &&
               pane->messageView()->messageLabel()->text() == "Directory not found.";
    })) << "still listed: "
        << shownNames().join(',').toStdString();

    // The mouse's back button, twice: past the folder above, which the answer would name.
    for (const QString& folder : {top + QStringLiteral("/late"), top}) {
        const QPoint middle = pane->rect().center();
        QWidget* under = pane->childAt(middle);
        ASSERT_TRUE(under);
        QTest::mouseClick(under, Qt::BackButton, {}, under->mapFrom(pane.get(), middle));
        ASSERT_TRUE(showsTheDisk(folder))
            << "shows " << pane->root()->path().toStdString() << ": "
            << shownNames().join(',').toStdString() << ", \"" << statusText().toStdString()
            << "\" after a click on a " << under->metaObject()->className();
    }
    gate.open();
    answers.join();
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(pane->root()->path(), top);
    EXPECT_TRUE(showsTheDisk(top)) << shownNames().join(',').toStdString();
    for (const ToastView* toast : pane->findChildren<ToastView*>())
        EXPECT_FALSE(toast->message().contains("no longer there"))
            << toast->message().toStdString();
}

// The volume back, Reload shows the folder again.
TEST_F(VKLSpaceSquareViewDiskTest, ReloadShowsAFolderAgainOnceItsVolumeIsBack)
{
    const QString point = path("volume");
    makeDir(point);
    auto volume = std::make_unique<MountedFolder>(point);
    ASSERT_TRUE(volume->isMounted()) << "a tmpfs cannot be mounted here (" << volume->error()
                                     << "); this case needs root to follow a real unmount";
    writeFile(point + QStringLiteral("/kept.txt"), "x");
    VKLDataCenter::shared().startVolumeTracking();
    ASSERT_NO_FATAL_FAILURE(openPane(point));
    ASSERT_TRUE(showsTheDisk(point))
        << shownNames().join(',').toStdString() << " \"" << statusText().toStdString() << "\" "
        << diskNames(point).join(',').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return volume->unmount(); }, 5000)) << volume->error();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->messageView()->isVisible(); }, 3000));

    volume = std::make_unique<MountedFolder>(point);
    ASSERT_TRUE(volume->isMounted()) << volume->error();
    writeFile(point + QStringLiteral("/back.txt"), "x");
    // View > Refresh (Ctrl+R, a shortcut of the menu bar, which hands it to the active pane).
    pane->runCommand(VKLSpacePaneCommand::viewRefresh);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->isVisible(); }, 5000));
    EXPECT_TRUE(showsTheDisk(point))
        << shownNames().join(',').toStdString() << " \"" << statusText().toStdString() << "\"";
}

// The regions a widget painted since the last reset.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

// Holds a copy each time it reads `source` (opening it, then before each chunk) until the test
// lets one more through; lets everything through once it goes, so a failed case never leaves a
// copy waiting. The copy's thread shares the state, which outlives the gate while a call waits.
class ChunkGate {
public:
    explicit ChunkGate(const QString& source)
        : m_state(std::make_shared<State>())
    {
        platform::FileSystem::shared().setFaultHook(
            [state = m_state, source](platform::FileSystem::Step step, const QString& path) {
                if (step == platform::FileSystem::Step::read && path == source && !state->open) {
                    ++state->reached;
                    state->chunks.acquire();
                }
                return 0;
            });
    }
    ~ChunkGate()
    {
        open();
        platform::FileSystem::shared().setFaultHook({});
    }
    // How many reads have come to the gate so far.
    int reached() const { return m_state->reached; }
    void letOneThrough() { m_state->chunks.release(); }
    void open()
    {
        m_state->open = true;
        m_state->chunks.release(1000);
    }

private:
    struct State {
        QSemaphore chunks;
        std::atomic<int> reached{0};
        std::atomic<bool> open{false};
    };
    std::shared_ptr<State> m_state;
};

// The copier reads a clock that moves a second each time, so every chunk's report is due.
class SteppingCopyClock {
public:
    SteppingCopyClock()
    {
        VKLFileOperationItemCopier::setClockForTesting(
            [ticks = std::make_shared<std::atomic<int>>(0)] {
                return std::chrono::steady_clock::time_point(std::chrono::seconds(++*ticks));
            });
    }
    ~SteppingCopyClock() { VKLFileOperationItemCopier::setClockForTesting({}); }
};

// A copy into the folder an icons pane shows, pasted there with Ctrl+V: the item it makes shows
// at once, dimmed and with the copy's badge, and the badge is drawn again with every report of
// the copy's progress, not only when something else repaints the item.
TEST_F(VKLSpaceSquareViewDiskTest, TheIconsViewShowsACopysPlaceholderAndItsProgress)
{
    constexpr qint64 chunk = 4 * 1024 * 1024; // the copier's
    const QString source = path("from/big.bin");
    writeFile(source, QByteArray(3 * chunk + 1, 'x'));
    const QString target = path("shown/big.bin");
    auto clipboard = std::make_unique<tarnix::test::FakeClipboard>();
    clipboard->setContent({QUrl::fromLocalFile(source)});
    platform::Clipboard::setGeneral(std::move(clipboard));
    const SteppingCopyClock clock;
    std::atomic<int> reports{0};
    QObject progress;
    QObject::connect(&VKLFileOperationSignals::shared(), &VKLFileOperationSignals::itemProgress,
                     &progress, [&](const QString&, const QString& written) {
                         if (written == target)
                             ++reports;
                     });
    ChunkGate gate(source);

    ASSERT_NO_FATAL_FAILURE(openPane(path("shown")));
    ASSERT_NO_FATAL_FAILURE(press(Type::icons));
    auto* grid = pane->contentView()->findChild<VKLSpaceIconsCollectionView*>();
    ASSERT_TRUE(grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QModelIndex item;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QModelIndexList found = grid->model()->match(
                grid->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("big.bin"));
            item = found.isEmpty() ? QModelIndex() : found.front();
            return item.isValid() && gate.reached() == 1;
        },
        10000))
        << "the copy's item did not come while the copy waits: " << gate.reached()
        << " chunks at the gate, rows " << shownNames().join(',').toStdString() << ", tasks "
        << VKLFileOperationManager::shared().tasks()->size();
    EXPECT_EQ(item.data(VKLSpaceListModel::AlphaRole).toDouble(), 0.5) << "not dimmed";
    // The source opened, the copy waits before its first chunk.
    gate.letOneThrough();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.reached() == 2; }, 10000));

    PaintRecorder recorder(*grid->viewport());
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isVisible(); }));
        QCoreApplication::processEvents();
        recorder.painted = {};
        const int before = reports;
        gate.letOneThrough();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports > before; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return recorder.painted.intersects(grid->visualRect(item)); }, 3000))
            << "the item was not drawn again for the copy's progress";
    }
    gate.open();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return VKLFileOperationManager::shared().tasks()->empty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return item.isValid() && item.data(VKLSpaceListModel::AlphaRole).toDouble() == 1;
    })) << "the finished copy stays dimmed";
}

} // namespace

namespace {

// Hundreds of files pasted with Ctrl+V into the folder a list pane shows, the folder's and the
// files' names in precomposed and decomposed accents and plain ASCII: the watcher's reports of
// the copy name each file as the disk spells it, and every copy comes in as a row of its own,
// in the order the folder's entries keep, while the row the user clicked stays selected.
TEST_F(VKLSpaceSquareViewDiskTest, APasteIntoAShownFolderOfAccentedNamesBringsEveryRowInOrder)
{
    const QString shown = path(QStringLiteral("Dossier re\u0301sume\u0301"));
    writeFile(shown + QStringLiteral("/kept.txt"), "x");
    QList<QUrl> copied;
    for (int index = 0; index < 300; ++index) {
        const QString name = index % 3 == 0   ? QStringLiteral("r\u00e9sum\u00e9 %1.txt")
                             : index % 3 == 1 ? QStringLiteral("re\u0301sume\u0301 %1.txt")
                                              : QStringLiteral("plain %1.txt");
        const QString source = path(QStringLiteral("from/") + name.arg(index));
        writeFile(source, QByteArray::number(index));
        copied << QUrl::fromLocalFile(source);
    }
    auto clipboard = std::make_unique<tarnix::test::FakeClipboard>();
    clipboard->setContent(copied);
    platform::Clipboard::setGeneral(std::move(clipboard));

    ASSERT_NO_FATAL_FAILURE(openPane(shown));
    auto* outline = pane->contentView()->findChild<VKLSpaceListOutlineView*>();
    ASSERT_TRUE(outline);
    const QModelIndex kept = outline->model()->index(0, 0, outline->rootIndex());
    ASSERT_EQ(kept.data().toString(), "kept.txt");
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(kept).center());
    ASSERT_TRUE(outline->selectionModel()->isSelected(kept));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return VKLFileOperationManager::shared().tasks()->empty() &&
                   shownNames() == diskNames(shown);
        },
        30000))
        << shownNames().size() << " rows for " << diskNames(shown).size() << " files";
    EXPECT_EQ(shownNames().size(), 301);
    QStringList rows;
    for (int row = 0; row < outline->model()->rowCount(outline->rootIndex()); ++row)
        rows << outline->model()->index(row, 0, outline->rootIndex()).data().toString();
    QStringList entries;
    for (const VKLFileEntryPtr& entry : pane->root()->children())
        entries << entry->name;
    EXPECT_EQ(rows, entries) << "the rows left the order of the folder's entries";
    const QModelIndexList selected = outline->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), "kept.txt");
}

} // namespace

namespace {

// A link whose target is gone opens nothing; a double click or Return on its row says why, as
// Show Original does, also beside another item in the same selection.
TEST_F(VKLSpaceSquareViewDiskTest, OpeningABrokenLinkSaysWhy)
{
    auto& alerts = tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
    auto& desktop = tarnix::test::installFake<tarnix::test::RecordingSystemDesktop>();
    VKLConf::pressEnterKey().set(1);
    makeDir(path("links"));
    writeFile(path("links/kept.txt"), "x");
    ASSERT_EQ(::symlink(path("links/gone.txt").toUtf8().constData(),
                        path("links/link").toUtf8().constData()),
              0)
        << std::strerror(errno);
    ASSERT_NO_FATAL_FAILURE(openPane(path("links")));
    auto* outline = pane->contentView()->findChild<VKLSpaceListOutlineView*>();
    ASSERT_TRUE(outline);
    const auto rowNamed = [&](const QString& name) {
        QAbstractItemModel* model = outline->model();
        for (int r = 0; r < model->rowCount(outline->rootIndex()); ++r)
            if (model->index(r, 0, outline->rootIndex()).data().toString() == name)
                return model->index(r, 0, outline->rootIndex());
        return QModelIndex();
    };
    const QModelIndex link = rowNamed("link");
    ASSERT_TRUE(link.isValid());
    const QString said =
        "The alias “link” can’t be opened because the original item can’t be found.";

    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(link).center());
    ASSERT_EVENTUALLY(alerts.openQuestions() == 1);
    EXPECT_EQ(alerts.questions.back().text, said);
    ASSERT_TRUE(alerts.answer(false));
    EXPECT_TRUE(desktop.openedUrls.isEmpty());
    EXPECT_TRUE(QFileInfo(path("links/link")).isSymLink());

    // Both rows selected, Return: the link says why.
    QTest::keyClick(outline, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EVENTUALLY(pane->contentView()->selectedItems().size() == 2);
    QTest::keyClick(outline, Qt::Key_Return);
    ASSERT_EVENTUALLY(alerts.openQuestions() == 1);
    EXPECT_EQ(alerts.questions.back().text, said);
}

} // namespace

namespace {

// A right click on hundreds of selected rows builds its menu (Open With, Services, Share) from
// what the rows' entries already know: the main thread asks the disk nothing per item, whether
// the name tells the type or not.
TEST_F(VKLSpaceSquareViewDiskTest, AMenuOverManySelectedRowsReadsNoFileFacts)
{
    makeDir(path("many"));
    for (int i = 0; i < 300; ++i) {
        const QString name = i % 3 == 0   ? QStringLiteral("notes %1").arg(i)
                             : i % 3 == 1 ? QStringLiteral("text %1.txt").arg(i)
                                          : QStringLiteral("picture %1.png").arg(i);
        writeFile(path("many/") + name, "plain words");
    }
    ASSERT_NO_FATAL_FAILURE(openPane(path("many")));
    auto* outline = pane->contentView()->findChild<VKLSpaceListOutlineView*>();
    ASSERT_TRUE(outline);
    ASSERT_EVENTUALLY(outline->model()->rowCount(outline->rootIndex()) == 300);
    QTest::keyClick(outline, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EVENTUALLY(pane->contentView()->selectedItems().size() == 300);

    const QPoint at =
        outline->visualRect(outline->model()->index(0, 0, outline->rootIndex())).center();
    const quint64 before = platform::FactReads::onThisThread();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, outline->viewport()->mapToGlobal(at));
    QApplication::sendEvent(outline->viewport(), &event);
    const quint64 reads = platform::FactReads::onThisThread() - before;
    QMenu* menu = nullptr;
    ASSERT_EVENTUALLY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text();
    EXPECT_TRUE(titles.contains("Open With")) << titles.join(',').toStdString();
    EXPECT_EQ(pane->contentView()->selectedItems().size(), 300u);
    // What the menu asks of the shown folder itself (its new-file templates) is not counted
    // per item: well below one read for every tenth of the 300.
    EXPECT_LT(reads, 30u);
    menu->close();
    ASSERT_EVENTUALLY(!QApplication::activePopupWidget());
}

} // namespace
