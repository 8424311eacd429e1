/*
 * Checks how workspaces are kept as files: naming, listing, loading, saving, creating, renaming
 * and deleting, all through the shared VKLDataCenter. Each test works on real files in the test's
 * folder and looks at three things: the files left there, the messages logged and the calls made
 * to the global shortcuts. A refused or failed operation must leave the earlier files as they were
 * and give a reason. Some tests cause failures on purpose with a size limit, a fault hook or a
 * blocked flush, and must undo what affects the whole process.
 */
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VolumeFixtures.h"
#include "Platform/FileTestHelpers.h"
#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Support/LogCapture.h"
#include "Support/TarnixTest.h"
#include "Support/WorkerGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using tarnix::test::contentsOf;
using tarnix::test::namesIn;

using tarnix::test::LogCapture;

namespace {

// The log category whose messages the tests read back through LogCapture.
const QString workspaces = QStringLiteral("tarnix.workspaces");

// Remembers what the workspace files ask of the global shortcuts.
class FakeHotkeys : public VKLWorkspaceHotkeys {
public:
    // The list is held by reference, so it must outlive the data center's use of this object.
    explicit FakeHotkeys(QStringList& calls)
        : m_calls(calls)
    {}
    void moveHotkey(const QString& from, const QString& to) override
    {
        m_calls << QStringLiteral("move %1 -> %2").arg(from, to);
    }
    void removeHotkey(const QString& name) override { m_calls << "remove " + name; }

private:
    QStringList& m_calls;
};

class VKLWorkspaceFilesTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        makeDir(folder());
        // Each test installs its own recorder, because the data center is shared and the recorder
        // writes into this fixture's list.
        center().setWorkspaceHotkeys(std::make_unique<FakeHotkeys>(m_hotkeyCalls));
    }

    static VKLDataCenter& center() { return VKLDataCenter::shared(); }
    static QString folder() { return VKLDataCenter::shared().spacePath(); }
    static QString file(const QString& fileName) { return folder() + "/" + fileName; }

    // A workspace with one pane and a hotkey, saved under the name.
    static VKLTarnixData record(const QString& root = "/home")
    {
        VKLTarnixData data;
        data.frame = QRectF(10, 20, 800, 600);
        data.hotkey = "ctrl+alt+1";
        VKLSpaceData pane;
        pane.histories = {root};
        pane.root = root;
        data.panes[0] = pane;
        return data;
    }

    // Writes a file with a name given as raw bytes.
    void writeRawName(const QByteArray& name, const QByteArray& content = "{}")
    {
        const QByteArray path = platform::encodeFileName(folder()) + "/" + name;
        // O_EXCL makes the call fail if the name already exists, so two test names that the file
        // system takes as one are noticed instead of overwritten.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
        ::close(fd);
    }

    QStringList m_hotkeyCalls;
};

// The rows cover what is escaped: a slash, space, percent, question mark, hash, backslash and
// bytes beyond ASCII, as upper-case hex of the UTF-8 bytes. A dot is escaped only at the start, so
// that the file is not hidden: .. becomes %2E. and then .tn is added.
TEST_F(VKLWorkspaceFilesTest, NamesBecomeFileNamesAndComeBackFromTheListing)
{
    const struct {
        QString name;
        QString fileName;
    } cases[] = {
        {"A/B 1", "A%2FB%201.tn"},
        {"a.b", "a.b.tn"},
        {"100%", "100%25.tn"},
        {"..", "%2E..tn"},
        {".profile", "%2Eprofile.tn"},
        {"Café", "Caf%C3%A9.tn"},
        {"日本", "%E6%97%A5%E6%9C%AC.tn"},
        {"x:y[1]=(a,b);~!$&'*+_-", "x:y[1]=(a,b);~!$&'*+_-.tn"},
        {"a?b#c\\d", "a%3Fb%23c%5Cd.tn"},
    };
    QStringList names;
    for (const auto& c : cases) {
        EXPECT_EQ(center().spacePath(c.name), file(c.fileName)) << qPrintable(c.name);
        ASSERT_TRUE(center().saveSpaceData(record(c.name), c.name)) << qPrintable(c.name);
        auto loaded = VKLDataCenter::loadSpaceData(QUrl::fromLocalFile(file(c.fileName)));
        ASSERT_TRUE(loaded) << qPrintable(c.name);
        EXPECT_EQ(*loaded, record(c.name));
        names << c.name;
    }
    // Sorted on both sides, because only the set of names matters here; the order has a test of
    // its own.
    QStringList listed = center().spaceNames();
    std::sort(listed.begin(), listed.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listed, names);
}

TEST_F(VKLWorkspaceFilesTest, ListingTakesOnlyWorkspaceFilesInFileBrowserOrder)
{
    // The listing skips X.TN, since the ending is matched by case, along with hidden files, other
    // endings and folders.
    for (const char* name : {"Workspace%2010.tn", "Workspace%209.tn", "Beta.tn", "alpha.tn", "X.TN",
                             "notes.txt", ".hidden.tn", "Default.tn"})
        writeRawName(name);
    makeDir(file("Sub folder"));
    // Files our encoding cannot have made: each would otherwise stand for another workspace
    // (or for "Default") and be loaded, renamed or deleted in its place.
    const QByteArray undecodable[] = {"100%.tn", "caf%c3%a9.tn", "%FF.tn",
                                      "\xff.tn", "a b.tn",       ".tn.tn"};
    for (const QByteArray& name : undecodable)
        writeRawName(name);

    LogCapture log;
    const QStringList names = center().spaceNames();
    const QStringList printed = log.texts(workspaces);

    // Case is ignored, so alpha precedes Beta, and digits compare as numbers, so 9 precedes 10.
    EXPECT_EQ(names, (QStringList{"alpha", "Beta", "Default", "Workspace 9", "Workspace 10"}));
    // One line for each, except ".tn.tn", which is hidden.
    EXPECT_EQ(printed.size(), 5) << qPrintable(printed.join('\n'));
    EXPECT_TRUE(printed.join('\n').contains("100%.tn")) << qPrintable(printed.join('\n'));

    // Deleting every listed name must remove just those five files and none of the ones that were
    // skipped.
    for (const QString& name : names)
        center().deleteSpace(name);
    QCoreApplication::processEvents();
    QStringList left = namesIn(folder());
    left.sort();
    EXPECT_EQ(left, (QStringList{"%FF.tn", ".hidden.tn", ".tn.tn", "100%.tn", "Sub folder", "X.TN",
                                 "a b.tn", "caf%c3%a9.tn", "notes.txt"}));
    // QDir neither lists nor removes a name that is not UTF-8.
    EXPECT_EQ(::unlink((platform::encodeFileName(folder()) + "/\xff.tn").constData()), 0);
}

TEST_F(VKLWorkspaceFilesTest, AMissingFolderListsNothingAndSaysWhy)
{
    QDir(folder()).removeRecursively();
    LogCapture log;
    EXPECT_TRUE(center().spaceNames().isEmpty());
    const QStringList printed = log.texts(workspaces);
    // One message must name the folder, so that an empty list can be told from a folder with no
    // workspaces.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.front().contains(folder())) << qPrintable(printed.front());
}

TEST_F(VKLWorkspaceFilesTest, LoadingOnlyReadsAndRefusesDamagedFilesWhole)
{
    const struct {
        QByteArray content;
        bool readable;
    } cases[] = {
        {R"({"frame":[[0,0],[0,0]]})", true},
        {R"({"frame":[[0,0],[0,0]],"hiddenVisible":null})", true},
        {R"({"frame":[[0,0],[0,0]],"vd1":{"viewType":2,"histories":[],"historyIndex":0}})", false},
        {"{\"frame\":[[0,0],[0,", false},
    };
    for (const auto& c : cases) {
        // The same file is rewritten for each row, so a load must read it afresh.
        writeFile(file("W.tn"), c.content);
        LogCapture log;
        const auto data = VKLDataCenter::loadSpaceData(center().spacePath("W"));
        EXPECT_EQ(bool(data), c.readable) << c.content.constData();
        // A readable file logs nothing and a refused one logs a single message.
        EXPECT_EQ(log.texts(workspaces).size(), c.readable ? 0 : 1) << c.content.constData();
        // Loading must not repair, replace or delete a damaged file.
        EXPECT_EQ(contentsOf(file("W.tn")), c.content);
        if (data) {
            EXPECT_FALSE(data->hiddenVisible);
            EXPECT_TRUE(data->rootPaths().isEmpty());
        }
    }
    LogCapture log;
    EXPECT_FALSE(VKLDataCenter::loadSpaceData(center().spacePath("Missing")));
    EXPECT_EQ(log.texts(workspaces).size(), 1);
}

TEST_F(VKLWorkspaceFilesTest, OnlyRegularFilesOfAFewMegabytesAreRead)
{
    // Opening a pipe for reading waits until someone writes to it, so a loader that did not check
    // the type first would hang here.
    ASSERT_EQ(::mkfifo(platform::encodeFileName(file("Pipe.tn")).constData(), 0600), 0);
    // The link leads to a device that can be read without end, so the check must be on the link's
    // target.
    ASSERT_TRUE(tarnix::test::makeLink("/dev/zero", file("Zero.tn")));
    QFile big(file("Big.tn"));
    // 5 << 20 is 5,242,880 bytes, above the limit of 4 MB. Resizing sets the length without
    // writing any content.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(5 << 20));
    big.close();
    const struct {
        QString name;
        QString reason;
    } cases[] = {
        {"Pipe", "it is not a regular file"},
        {"Zero", "it is not a regular file"},
        {"Big", "it is larger than 4 MB"},
    };
    for (const auto& c : cases) {
        tarnix::test::LogCapture log;
        EXPECT_FALSE(VKLDataCenter::loadSpaceData(center().spacePath(c.name)));
        const QString printed = log.texts("tarnix.workspaces").join(u'\n');
        EXPECT_TRUE(printed.contains(c.reason)) << qPrintable(printed);
    }
    // Files that cannot be loaded are still listed: the listing goes by name and does not open
    // them to judge.
    EXPECT_EQ(center().spaceNames(), QStringList({"Big", "Pipe", "Zero"}));
}

TEST_F(VKLWorkspaceFilesTest, SavingNeedsANameAndNeverWritesAFileThatWouldNotReadBack)
{
    QString error;
    EXPECT_FALSE(center().saveSpaceData(record(), "", &error));
    EXPECT_FALSE(error.isEmpty());
    // A save without a name must not create a file under some other name.
    EXPECT_TRUE(namesIn(folder()).isEmpty());

    ASSERT_TRUE(center().saveSpaceData(record(), "W"));
    const QByteArray before = contentsOf(file("W.tn"));
    VKLTarnixData broken = record();
    // JSON has no way to write infinity, so a file made from this record could not give the same
    // value back.
    broken.sidebarWidth = std::numeric_limits<double>::infinity();
    LogCapture log;
    EXPECT_FALSE(center().saveSpaceData(broken, "W", &error));
    // The text given to the caller and the one in the log are the same.
    EXPECT_EQ(log.texts(workspaces), QStringList{error});
    EXPECT_EQ(contentsOf(file("W.tn")), before);
}

// A workspace file kept elsewhere and linked into the folder (by a relative link, through a
// second one): saving writes the file at the end of the links, and the links stay. A link
// that loops is refused with its reason and changes nothing.
TEST_F(VKLWorkspaceFilesTest, SavingThroughLinksWritesTheLinkedFile)
{
    ASSERT_TRUE(center().saveSpaceData(record("/a"), "W"));
    makeDir(path("dotfiles"));
    const QString kept = path("dotfiles/w.tn");
    // Moving the saved file out makes it a valid workspace that only the links below lead to.
    ASSERT_TRUE(QFile::rename(file("W.tn"), kept));
    // The target is relative to the link's own folder, dotfiles, and not to the workspace folder,
    // so each link must be resolved from where it lies.
    ASSERT_TRUE(QFile::link("w.tn", path("dotfiles/current")));
    ASSERT_TRUE(
        QFile::link(QDir(folder()).relativeFilePath(path("dotfiles/current")), file("W.tn")));

    // Replacing the file by a rename at W.tn itself would turn the link into a plain file and
    // leave the kept one with its old content.
    ASSERT_TRUE(center().saveSpaceData(record("/b"), "W"));
    EXPECT_TRUE(QFileInfo(file("W.tn")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("dotfiles/current")).isSymLink());
    EXPECT_EQ(VKLDataCenter::loadSpaceData(kept)->panes[0]->root, "/b");
    // No temporary file may remain in either folder.
    EXPECT_EQ(namesIn(folder()), QStringList{"W.tn"});
    EXPECT_EQ(namesIn(path("dotfiles")), QStringList({"current", "w.tn"}));

    // This link names itself, so following it has no end.
    ASSERT_TRUE(QFile::link("L.tn", file("L.tn")));
    QString error;
    EXPECT_FALSE(center().saveSpaceData(record("/c"), "L", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(file("L.tn")).isSymLink());
}

// A write that stops part-way (here the file-size limit, as a full disk would) must leave the
// workspace as it was saved before, not a truncated file.
TEST_F(VKLWorkspaceFilesTest, AnInterruptedSaveKeepsTheFileSavedBefore)
{
    ASSERT_TRUE(center().saveSpaceData(record(), "W"));
    const QByteArray before = contentsOf(file("W.tn"));
    VKLTarnixData big = record();
    // Each of the 20,000 numbers takes at least 11 characters, so the record is far larger than
    // the limit set below.
    big.layoutFactors = QList<double>(20000, 0.123456789);

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 16 extra
    // bytes let a write begin and then stop part-way.
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // Held in an optional so that the capture can be ended as soon as the limit is back, before
    // the expectations are checked.
    std::optional<LogCapture> log(std::in_place);
    const bool saved = center().saveSpaceData(big, "W", &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the handler are restored before any expectation, since both act on the whole
    // test process.
    std::signal(SIGXFSZ, oldHandler);
    log.reset();

    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentsOf(file("W.tn")), before);
    EXPECT_EQ(namesIn(folder()), QStringList{"W.tn"}); // no temporary file left behind
}

// Every window move ends in a save: the flush to the disk is a worker's, never the caller's.
TEST_F(VKLWorkspaceFilesTest, ASaveReturnsBeforeItsFlushToTheDisk)
{
    ASSERT_TRUE(center().saveSpaceData(record(), "W"));
    // An unusual mode is set, so that a file newly made by the save would show if it did not take
    // over the old permissions.
    ASSERT_EQ(::chmod(platform::encodeFileName(file("W.tn")).constData(), 0640), 0);
    // Shared with the hook: a flush that took the hook just before it was removed may still
    // call it after the case has ended, and must find the gate open, not gone.
    auto gate = std::make_shared<tarnix::test::WorkerGate>();
    // The flush stops in the hook until the gate opens, so a save that did the flush itself would
    // never return to this test.
    platform::DeferredSync::shared().setHook([gate] { gate->block(); });
    // Runs on every way out, including a failed assertion. The gate opens first, so that a worker
    // held in the hook can finish.
    const auto unhook = qScopeGuard([gate] {
        gate->open();
        platform::DeferredSync::shared().setHook({});
    });
    VKLTarnixData changed = record("/tmp");
    EXPECT_TRUE(center().saveSpaceData(changed, "W"));
    ASSERT_TRUE(gate->waitUntilReached()); // the flush waits; the save has returned
    // The new content is readable under the final name although the flush has not finished.
    EXPECT_EQ(VKLDataCenter::loadSpaceData(file("W.tn")), changed);
    EXPECT_EQ(namesIn(folder()), QStringList{"W.tn"});
    struct stat facts {};
    ASSERT_EQ(::stat(platform::encodeFileName(file("W.tn")).constData(), &facts), 0);
    // The mask keeps the permission bits and drops those for the file type.
    EXPECT_EQ(facts.st_mode & 07777, 0640u); // the file keeps its permissions
}

TEST_F(VKLWorkspaceFilesTest, CreateTakesTheFirstFreeNumberAndSavesAnEmptyWorkspace)
{
    // The new workspace must take its layout from this setting; the value comes back as layoutId
    // below.
    VKLConf::defaultLayout().set(5);
    ASSERT_TRUE(center().saveSpaceData(record(), "My Workspace 1"));
    ASSERT_TRUE(center().saveSpaceData(record(), "My Workspace 3"));

    // Numbers 1 and 3 are taken, so the first call fills the gap with 2 and the second goes past 3
    // to 4.
    EXPECT_EQ(center().createSpace(), "My Workspace 2");
    EXPECT_EQ(center().createSpace(), "My Workspace 4");

    const auto data = VKLDataCenter::loadSpaceData(center().spacePath("My Workspace 2"));
    ASSERT_TRUE(data);
    // Fields not set here must be absent from the created file too: it has no panes and no hotkey.
    VKLTarnixData expected;
    expected.frame = QRectF(0, 0, 0, 0);
    expected.fullscreen = false;
    expected.pinTop = false;
    expected.sidebarWidth = 180;
    expected.layoutId = 5;
    EXPECT_EQ(*data, expected);
}

TEST_F(VKLWorkspaceFilesTest, RenameMovesTheFileUnchangedAndTheHotkeyWithIt)
{
    ASSERT_TRUE(center().saveSpaceData(record(), "Work"));
    const QByteArray content = contentsOf(file("Work.tn"));

    QString error;
    EXPECT_TRUE(center().renameSpace("Work", "Play/Time", &error)) << qPrintable(error);
    // The new name is encoded like any other, so its slash becomes %2F and does not lead into a
    // subfolder.
    EXPECT_EQ(namesIn(folder()), QStringList{"Play%2FTime.tn"});
    EXPECT_EQ(contentsOf(file("Play%2FTime.tn")), content);
    // The shortcuts are told the workspace names, not the file names.
    EXPECT_EQ(m_hotkeyCalls, QStringList{"move Work -> Play/Time"});
}

TEST_F(VKLWorkspaceFilesTest, RenameRefusesAndChangesNothing)
{
    ASSERT_TRUE(center().saveSpaceData(record("/a"), "Work"));
    ASSERT_TRUE(center().saveSpaceData(record("/b"), "Other"));
    // In turn: a source that does not exist, a target in use, the same name, an empty name, and
    // half of a surrogate pair, which has no UTF-8 form and so no file name.
    const struct {
        QString from;
        QString to;
    } refused[] = {
        {"Missing", "New"},
        {"Work", "Other"},
        {"Work", "Work"},
        {"Work", ""},
        {"Work", QString(QChar(0xD800))},
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(center().renameSpace(c.from, c.to, &error)) << qPrintable(c.to);
        EXPECT_FALSE(error.isEmpty()) << qPrintable(c.to);
    }
    // Comparing with the encoded records shows that neither file was overwritten by the other.
    EXPECT_EQ(contentsOf(file("Work.tn")), record("/a").encode());
    EXPECT_EQ(contentsOf(file("Other.tn")), record("/b").encode());
    EXPECT_EQ(namesIn(folder()).size(), 2);
    EXPECT_TRUE(m_hotkeyCalls.isEmpty());
}

TEST_F(VKLWorkspaceFilesTest, RenameThatOnlyChangesCaseIsRefusedOnAVolumeThatIgnoresCase)
{
    ASSERT_TRUE(center().saveSpaceData(record(), "Work"));
    // The test's folder is declared to lie on a volume that ignores case. The answer must follow
    // this list, whatever the real file system does.
    center().setFileVolumes({tarnix::test::volumeAt("/"), tarnix::test::volumeAt(root(), false)});
    EXPECT_FALSE(center().renameSpace("Work", "WORK"));
    EXPECT_EQ(namesIn(folder()), QStringList{"Work.tn"});

    // The same rename passes once the volume is said to respect case, so the refusal came from the
    // volume and not from the names.
    center().setFileVolumes({tarnix::test::volumeAt("/"), tarnix::test::volumeAt(root(), true)});
    EXPECT_TRUE(center().renameSpace("Work", "WORK"));
    EXPECT_EQ(namesIn(folder()), QStringList{"WORK.tn"});
}

TEST_F(VKLWorkspaceFilesTest, AFailedMoveAnswersFalseAndLeavesTheHotkey)
{
    ASSERT_TRUE(center().saveSpaceData(record(), "Work"));
    // Fails the move step alone with EIO; a result of 0 lets the other steps go on.
    platform::FileSystem::shared().setFaultHook(
        [](platform::FileSystem::Step step, const QString&) {
            return step == platform::FileSystem::Step::move ? EIO : 0;
        });
    QString error;
    EXPECT_FALSE(center().renameSpace("Work", "Play", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(namesIn(folder()), QStringList{"Work.tn"});
    // The shortcut may follow only after the file has moved; otherwise it would point to a
    // workspace that does not exist.
    EXPECT_TRUE(m_hotkeyCalls.isEmpty());
}

TEST_F(VKLWorkspaceFilesTest, NamesTooLongForTheFileSystemAreRefusedWithAReason)
{
    // The limit is asked of the file system that holds the folder, as it is not the same
    // everywhere.
    const long limit = ::pathconf(platform::encodeFileName(folder()).constData(), _PC_NAME_MAX);
    ASSERT_GT(limit, 3);
    // The ending .tn takes three bytes, so with a limit of 255 a name of 252 letters just fits.
    const QString longest(limit - 3, 'a');
    EXPECT_TRUE(center().saveSpaceData(record(), longest));

    // With a limit of 255 the first name gives 253 + 3 = 256 bytes. The second has only 255 / 6 +
    // 1 = 43 letters, but each becomes six characters, %C3%A9, which makes 258 + 3 = 261. The
    // length must therefore be checked after encoding.
    const QString tooLong[] = {QString(limit - 2, 'b'), QString(limit / 6 + 1, QChar(0xE9))};
    for (const QString& name : tooLong) {
        QString error;
        LogCapture log;
        EXPECT_FALSE(center().saveSpaceData(record(), name, &error));
        EXPECT_EQ(log.texts(workspaces), QStringList{error});
        EXPECT_TRUE(error.contains("too long")) << qPrintable(error);
        // Emptied so that the next check cannot pass on the text left by the save.
        error.clear();
        EXPECT_FALSE(center().renameSpace(longest, name, &error));
        EXPECT_TRUE(error.contains("too long")) << qPrintable(error);
    }
    // The rename was refused both times, so the longest name is still the only workspace.
    EXPECT_EQ(center().spaceNames(), QStringList{longest});
    EXPECT_TRUE(m_hotkeyCalls.isEmpty());
}

TEST_F(VKLWorkspaceFilesTest, DeleteDropsTheHotkeyAndTheFileButNeverAnotherWorkspace)
{
    ASSERT_TRUE(center().saveSpaceData(record(), "Work"));
    ASSERT_TRUE(center().saveSpaceData(record(), VKLConf::defaultSpaceName()));

    center().deleteSpace("Work");
    // There is no file for this name, yet its shortcut is still removed, as the recorded calls
    // show.
    center().deleteSpace("Never saved");
    // A name without a file of its own shares the file of "Default"; it must not remove it.
    const QString notText(QChar(0xD800));
    EXPECT_EQ(center().spacePath(notText), center().spacePath(VKLConf::defaultSpaceName()));
    center().deleteSpace(notText);

    EXPECT_EQ(center().spaceNames(), QStringList{VKLConf::defaultSpaceName()});
    // The name that has no file of its own reached neither the file nor the shortcuts.
    EXPECT_EQ(m_hotkeyCalls, (QStringList{"remove Work", "remove Never saved"}));
}

} // namespace
