/*
 * Checks what an entry derives from its path, its settings and its item: name, sort options,
 * displayed texts, kind, errors and path comparison. Where the path alone decides, the tests use
 * entries that never read the disk; where the item matters, they create it and read both main and
 * extra attributes. Settings, volumes and running operations are shared state outside the entry,
 * so a test has to set them before it asks the entry. Most tests run through a table of cases and
 * name the failing path in the message.
 */
#include "Model/VKLFileEntry.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Model/EntryTestSupport.h"
#include "Core/VolumeFixtures.h"
#include "Model/VKLBusyCheckSources.h"
#include "Operations/VKLFileOperationItem.h"
#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Support/TarnixTest.h"

#include <QFile>

namespace {

using tarnix::test::makeLink;

class VKLFileEntryTest : public tarnix::test::TarnixTest {
protected:
    // An entry that reads nothing from disk.
    static VKLFileEntryPtr bare(const QString& path, const VKLFileEntryPtr& parent = nullptr)
    {
        return VKLFileEntry::make(path, parent, false, false, false);
    }

    // Reads the extra attributes as well, which is where link targets come from. The item should
    // be created first, since nothing here reads it again later.
    VKLFileEntryPtr prepared(const QString& relative)
    {
        auto entry = VKLFileEntry::make(path(relative), nullptr, false, false, true);
        entry->prepareExtra();
        return entry;
    }

    // Read afresh by the busy check's lambda on each question, so a changed finished flag counts
    // at once.
    std::vector<std::shared_ptr<const VKLFileOperationItem>> items;
};

TEST_F(VKLFileEntryTest, NameAndRootComeFromThePath)
{
    // A trailing slash does not count towards the name, so "/a/b/" and "/a/b" are both "b". Only
    // "/" is the root; the empty path also has an empty name but is not taken for the root.
    const struct {
        QString path;
        QString name;
        bool notRoot;
    } cases[] = {
        {"/", "", false},
        {"/a/b/", "b", true},
        {"/a/b", "b", true},
        {"", "", true},
        {"/a/\u0301b", "\u0301b", true}, // a name may begin with a combining mark
    };
    for (const auto& c : cases) {
        const auto entry = bare(c.path);
        EXPECT_EQ(entry->name, c.name) << c.path.toStdString();
        EXPECT_EQ(entry->isNotRoot(), c.notRoot) << c.path.toStdString();
        EXPECT_FALSE(entry->isExists);
    }
    EXPECT_EQ(fileUbiquitousStateFromRawValue(5), VKLFileUbiquitousState::synced);
    // Numbers outside the known states give no value instead of being cast to a state that does
    // not exist.
    EXPECT_EQ(fileUbiquitousStateFromRawValue(6), std::nullopt);
    EXPECT_EQ(fileUbiquitousStateFromRawValue(-1), std::nullopt);
}

TEST_F(VKLFileEntryTest, RootsSortByTheSettingsAndChildrenLikeTheirParent)
{
    // With no settings stored, a root sorts by modification time, descending, with folders mixed
    // in.
    EXPECT_EQ(bare("/a")->sortOptions(),
              (VKLSortOptions{VKLSpaceViewColumnId::modified, false, false}));

    VKLConf::defaultSortColumn().set(QStringLiteral("Name"));
    VKLConf::defaultSortAscend().set(true);
    VKLConf::defaultSortFoldersOntop().set(true);
    const auto root = bare("/a");
    EXPECT_EQ(root->sortOptions(), (VKLSortOptions{VKLSpaceViewColumnId::name, true, true}));

    // Moves the root away from the settings. The child made next must follow its parent's size
    // order and not the "Kind" just stored.
    root->sortChildren(VKLSpaceViewColumnId::size, false, true);
    VKLConf::defaultSortColumn().set(QStringLiteral("Kind"));
    EXPECT_EQ(bare("/a/b", root)->sortOptions(),
              (VKLSortOptions{VKLSpaceViewColumnId::size, false, true}));

    VKLConf::defaultSortColumn().set(QStringLiteral("No Such Column"));
    // A stored column name that matches no column falls back to the modification time.
    EXPECT_EQ(bare("/c")->sortColumn, VKLSpaceViewColumnId::modified);
}

TEST_F(VKLFileEntryTest, LocalNameShowsLineBreaksAsQuestionMarks)
{
    EXPECT_EQ(bare("/x/a\nb\rc")->localName(), "a?b?c");
    // Each character is replaced by itself, so a carriage return and line feed pair gives two
    // marks and the length stays the same.
    EXPECT_EQ(replacingLineBreaks("\r\n"), "??");
    // Nothing lives in a cloud here, so a placeholder-like name is shown as it is.
    EXPECT_EQ(bare("/x/.Report.pdf.icloud")->localName(), ".Report.pdf.icloud");
}

TEST_F(VKLFileEntryTest, OperationErrorReportsLockedBeforeBusy)
{
    writeFile(path("folder/inner/file"));
    const auto folder = prepared("folder");
    EXPECT_EQ(folder->operationError(), std::nullopt);

    // The operation works on a file two levels down, yet the folder above it counts as busy.
    auto item = std::make_shared<VKLFileOperationItem>(
        VKLFileOperation::move, path("folder/inner/file"), path("elsewhere"));
    items.push_back(item);
    VKLBusyCheckSources::shared().setSource([this] { return runningItemsOf(items); });
    EXPECT_EQ(folder->operationError(),
              QStringLiteral("The operation can’t be completed because “folder” is busy."));
    // The answer is worked out on each call: finishing the item clears the error with no new
    // preparation.
    item->finished = true;
    EXPECT_EQ(folder->operationError(), std::nullopt);
    // Running again, so the folder is both busy and locked below and the message shows which is
    // reported first.
    item->finished = false;

    const tarnix::test::ImmutableFlag locked(path("folder"));
    if (!locked.isSet())
        GTEST_SKIP() << "the immutable attribute needs root and a file system that keeps it";
    // Made after the attribute was set, so the new entry reads the folder as locked.
    const auto entry = prepared("folder");
    EXPECT_TRUE(entry->isLocked());
    EXPECT_EQ(entry->operationError(),
              QStringLiteral("The operation can’t be completed because “folder” is locked."));
}

TEST_F(VKLFileEntryTest, UrlStringAlwaysEndsWithASlash)
{
    // The space is percent-encoded, and the slash is added even though the path names a file; a
    // path that already ends in one does not get a second.
    EXPECT_EQ(bare("/tmp/a b.txt")->urlString(), "file:///tmp/a%20b.txt/");
    EXPECT_EQ(bare("/tmp/folder/")->urlString(), "file:///tmp/folder/");
    // A name that is not UTF-8 keeps its bytes.
    EXPECT_EQ(bare(platform::decodeFileName("/tmp/caf\xE9"))->urlString(), "file:///tmp/caf%E9/");
}

// Linux has no bundles: a folder is browsed whatever its extension.
TEST_F(VKLFileEntryTest, NoFolderIsAPackage)
{
    makeDir(path("Tool.APP"));
    makeDir(path("pics.photoslibrary"));
    makeDir(path("Docs"));
    writeFile(path("file.app"));
    ASSERT_TRUE(makeLink(path("Tool.APP"), path("link to tool")));
    ASSERT_TRUE(makeLink(path("Docs"), path("link to docs")));
    const struct {
        QString name;
        bool package;
        bool browsable;
        bool expandable;
    } cases[] = {
        {"Tool.APP", false, true, true},     {"pics.photoslibrary", false, true, true},
        {"Docs", false, true, true},         {"file.app", false, false, false},
        {"link to tool", false, true, true}, {"link to docs", false, true, true},
    };
    // A link to a folder counts as browsable and expandable like the folder itself, while
    // "file.app" is neither, whatever its extension suggests.
    for (const auto& c : cases) {
        const auto entry = prepared(c.name);
        EXPECT_EQ(entry->isKnownPackage(), c.package) << c.name.toStdString();
        EXPECT_EQ(entry->isPackage(), c.package) << c.name.toStdString();
        EXPECT_EQ(entry->isBrowsableFolder(), c.browsable) << c.name.toStdString();
        EXPECT_EQ(entry->isExpandable(), c.expandable) << c.name.toStdString();
    }

    // What a tag shows is never expanded in place.
    const auto tag = bare("tag:Red");
    // The same folder can be expanded when it has no parent, so it is the tag entry as parent that
    // turns expansion off.
    const auto found = VKLFileEntry::make(path("Docs"), tag, false, false, true);
    EXPECT_TRUE(found->isBrowsableFolder());
    EXPECT_FALSE(found->isExpandable());
}

TEST_F(VKLFileEntryTest, KindTextIsTheCapitalisedTypeDescription)
{
    makeDir(path("folder.txt"));
    writeFile(path("notes.txt"));
    writeFile(path("photo.png"));
    // Being a folder outweighs the extension: "folder.txt" is not described as text.
    EXPECT_EQ(prepared("folder.txt")->kindText(), "Folder");
    EXPECT_EQ(prepared("notes.txt")->kindText(), "Plain Text Document");
    EXPECT_EQ(prepared("photo.png")->kindText(), "PNG Image");
    // No such file was created, so an entry without an item must still give some kind text.
    EXPECT_FALSE(prepared("no-extension")->kindText().isEmpty());
}

TEST_F(VKLFileEntryTest, MatchesPathNamesTheEntryOrItsLinkTargetOnly)
{
    makeDir(path("real"));
    ASSERT_TRUE(makeLink(path("real"), path("alias")));
    // The flag false makes the second volume ignore case. Paths outside "/Caseless" belong to "/",
    // where case counts.
    VKLDataCenter::shared().setFileVolumes(
        {tarnix::test::volumeAt("/"), tarnix::test::volumeAt("/Caseless", false)});
    const auto alias = prepared("alias");
    const auto caseless = bare("/Caseless/Folder");
    // A link answers to its own path and its target's, with or without a trailing slash, but not
    // to paths below the target. "/caseless/folder/" matches only because of its volume; the same
    // change of case under "/Cased" does not.
    const struct {
        VKLFileEntryPtr entry;
        QString path;
        bool matches;
    } cases[] = {
        {alias, path("alias"), true},          {alias, path("alias") + '/', true},
        {alias, path("real"), true},           {alias, path("real/inner"), false},
        {caseless, "/caseless/folder/", true}, {bare("/Cased/Folder"), "/cased/folder", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.entry->matchesPath(c.path), c.matches) << c.path.toStdString();
}

TEST_F(VKLFileEntryTest, UrlsNotAmongPathsKeepsTheOthersInOrder)
{
    // Paths are compared as plain strings: "/a/1" is dropped, but "/a/1/" stays because of its
    // slash. The rest keep the order given, and "/b", which is not in the list, has no effect.
    EXPECT_EQ(VKLFileEntry::urlsNotAmongPaths({"/a/3", "/a/1", "/a/2", "/a/1/"}, {"/a/1", "/b"}),
              (QStringList{"/a/3", "/a/2", "/a/1/"}));
}

} // namespace
