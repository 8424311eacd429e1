/*
 * Checks how tags are shown for a group of files and written back, first through the assignment
 * editor and then through the colour row of the context menu. The tag store supplies the known
 * tags, their colours and the favourites, while FakeTagIO stands for the files: it holds their
 * tags, refuses chosen reads or writes, and records writes and alerts. An assignment is loaded,
 * edited and then applied, and apply() works on what the files hold at that moment. A row is built
 * from the files and then toggled.
 */
#include "Services/VKLTagAssignment.h"

#include "Services/VKLTagColorRow.h"
#include "Support/FakeTagIO.h"
#include "Support/TarnixTest.h"
#include "TagStoreSupport.h"

using namespace tarnix::test;

namespace {

const QUrl first = fileUrl("first.txt");
const QUrl second = fileUrl("second.txt");
const QUrl third = fileUrl("third.txt");

class VKLTagAssignmentTest : public TarnixTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the tag store is filled after it.
        TarnixTest::SetUp();
        // Work has l 0 and Home has no l at all. Work and work-old differ in case but share a
        // beginning, which the completion test relies on.
        tagStoreWith(R"({"n": "Red", "l": 6}, {"n": "Blue", "l": 4}, {"n": "Work", "l": 0},
                        {"n": "Home"}, {"n": "work-old", "l": 2}, {"n": "Green", "l": 2})");
    }

    // Gives back an assignment that has read its files. It works on the fixture's own io, so a
    // test can change io between load() and apply() and the assignment meets the change.
    VKLTagAssignment loaded(const QList<QUrl>& urls)
    {
        VKLTagAssignment assignment(urls, io, VKLFileTagManager::shared());
        assignment.load();
        return assignment;
    }

    // Gives the tags of the first write to this file. A file without a write gets a marker text,
    // so it cannot be mistaken for one that was written with an empty list.
    QStringList written(const QUrl& url) const
    {
        for (const auto& [target, names] : io.writes) {
            if (target == url)
                return names;
        }
        return {"(not written)"};
    }

    FakeTagIO io;
};

TEST_F(VKLTagAssignmentTest, FieldShowsEveryTagAndMarksTheCommonOnes)
{
    // chosen lists every tag found on a readable file, in the order met. common is the part of it
    // that each readable file carries.
    struct Case {
        const char* what;
        QList<std::optional<QStringList>> files; // absent: cannot be read
        QStringList chosen;
        QStringList common;
    };
    const QList<Case> cases{
        {"some tags shared",
         {QStringList{"Red", "Work"}, QStringList{"Work"}},
         {"Red", "Work"},
         {"Work"}},
        {"untagged file first", {QStringList{}, QStringList{"Work"}}, {"Work"}, {}},
        // A later file without tags carries none: nothing is common.
        {"untagged file later", {QStringList{"Work"}, QStringList{}}, {"Work"}, {}},
        // Only an unreadable file is left out of the comparison.
        {"unreadable file",
         {QStringList{"Work"}, std::nullopt, QStringList{"Work", "Red"}},
         {"Work", "Red"},
         {"Work"}},
        {"nothing readable", {std::nullopt, std::nullopt}, {}, {}},
    };
    const QList<QUrl> urls{first, second, third};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Starts each case with fresh files, since tags, refusals and recorded writes would
        // otherwise carry over.
        io = FakeTagIO();
        for (int i = 0; i < test.files.size(); ++i) {
            if (test.files.at(i))
                io.tags.insert(urls.at(i), *test.files.at(i));
            else
                io.unreadable.insert(urls.at(i));
        }
        // Passes only as many URLs as the case has files, so a two-file case does not take in the
        // third.
        const auto assignment = loaded(urls.mid(0, test.files.size()));
        EXPECT_EQ(assignment.chosenTags(), test.chosen);
        for (const QString& name : test.chosen) {
            EXPECT_EQ(assignment.isCommon(name), test.common.contains(name)) << name.toStdString();
            // A tag on only some of the files is drawn faint, at 0.3, and a common one at full
            // strength.
            EXPECT_EQ(assignment.tokenTitleAlpha(name), test.common.contains(name) ? 1.0 : 0.3);
        }
        // A file that cannot be read while loading is passed over without an alert; alerts belong
        // to applying.
        EXPECT_TRUE(io.alerts.isEmpty());
    }
}

TEST_F(VKLTagAssignmentTest, ApplyingWritesEveryFileAsTheFieldSays)
{
    struct Case {
        const char* what;
        QStringList firstTags, secondTags;
        std::function<void(VKLTagAssignment&)> edit;
        QStringList firstWritten, secondWritten;
    };
    // A tag that only some files carry stays where it was unless the user touches it: with Red on
    // the first file alone, applying unchanged does not give Red to the second. A tag added in the
    // field goes to both files, and one taken out leaves both.
    const QList<Case> cases{
        {"unchanged", {"Red", "Work"}, {"Work"}, [](auto&) {}, {"Red", "Work"}, {"Work"}},
        {"Red removed, Home typed",
         {"Red", "Work"},
         {"Work"},
         [](auto& a) {
             // Red is missing from the new tokens, so it leaves the first file. Work was common
             // already, and Home is new and reaches both files.
             a.setTokens({"Work", "Home"});
         },
         {"Work", "Home"},
         {"Work", "Home"}},
        {"untagged first, unchanged", {}, {"Work"}, [](auto&) {}, {}, {"Work"}},
        // A later untagged file no longer gets the other file's tag.
        {"untagged later, unchanged", {"Work"}, {}, [](auto&) {}, {"Work"}, {}},
        {"a listed tag added",
         {"Red"},
         {},
         [](auto& a) { a.addTag(a.remainTags().indexOf("Blue")); },
         {"Red", "Blue"},
         {"Blue"}},
        {"a token typed twice",
         {},
         {},
         [](auto& a) {
             // A repeated token is written once.
             a.setTokens({"Home", "Home"});
         },
         {"Home"},
         {"Home"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        io = FakeTagIO();
        io.tags = {{first, test.firstTags}, {second, test.secondTags}};
        auto assignment = loaded({first, second});
        // The edit has to come after loading, as it changes the tokens that load() found.
        test.edit(assignment);
        EXPECT_TRUE(assignment.apply());
        EXPECT_EQ(written(first), test.firstWritten);
        EXPECT_EQ(written(second), test.secondWritten);
    }
}

TEST_F(VKLTagAssignmentTest, TagsTheEditorNeverShowedStayOnTheFile)
{
    io.tags = {{first, {"Red", "Work"}}, {second, {"Work"}}};
    // The third file is in the selection, but its tags are unknown to the editor when it loads.
    io.unreadable.insert(third);
    auto assignment = loaded({first, second, third});
    assignment.setTokens({"Work"}); // Red removed here

    // Meanwhile another program tags the first file, and the third becomes readable.
    io.tags[first] = QStringList{"Red", "Work", "Later"};
    io.unreadable.clear();
    io.tags[third] = QStringList{"Private", "Red"};
    EXPECT_TRUE(assignment.apply());
    // Red and Work were seen on loading and only Work was kept. Later was never shown, so it
    // stays, and it stands before the tags from the field.
    EXPECT_EQ(written(first), QStringList({"Later", "Work"}));
    EXPECT_EQ(written(second), QStringList({"Work"}));
    // Private was never shown and stays. Red goes although it was seen only on the first file,
    // because the user removed it for the whole selection. Work was common to the files that could
    // be read, so it is added here too.
    EXPECT_EQ(written(third), QStringList({"Private", "Work"}));
}

TEST_F(VKLTagAssignmentTest, ApplyingStopsAtAFileThatFails)
{
    for (bool readFails : {true, false}) {
        SCOPED_TRACE(readFails ? "read fails" : "write fails");
        io = FakeTagIO();
        io.tags = {{first, {"Red"}}, {second, {"Blue"}}, {third, {"Work"}}};
        // Loading succeeds for all three files; the second is made to fail only afterwards, so the
        // failure is met by apply().
        auto assignment = loaded({first, second, third});
        (readFails ? io.unreadable : io.unwritable).insert(second);
        EXPECT_FALSE(assignment.apply());
        // The first file keeps what was written to it, and the third is not tried once the second
        // has failed.
        ASSERT_EQ(io.writes.size(), 1u);
        EXPECT_EQ(io.writes.front().first, first);
        EXPECT_EQ(io.alerts, QList<QUrl>{second});
        EXPECT_EQ(io.tags.value(second), QStringList{"Blue"}); // never written over
    }
}

TEST_F(VKLTagAssignmentTest, ListOffersTheKnownTagsNotChosen)
{
    io.tags = {{first, {"Work"}}};
    auto assignment = loaded({first});
    EXPECT_EQ(assignment.title(), "first.txt");
    EXPECT_EQ(assignment.remainTags(), QStringList({"Blue", "Green", "Home", "Red", "work-old"}));
    // Completion matches the beginning of a name whatever its case. Work would match as well but
    // is already chosen, so it is offered only after the tokens are cleared.
    EXPECT_EQ(assignment.completions("wO"), QStringList{"work-old"});
    assignment.setTokens({});
    EXPECT_EQ(assignment.completions("wo"), QStringList({"Work", "work-old"}));

    // The index counts within remainTags(), not within all known tags, so 0 is Blue here.
    EXPECT_TRUE(assignment.addTag(0));
    EXPECT_EQ(assignment.chosenTags(), QStringList{"Blue"});
    // A tag added by hand counts as common at once, since it is meant for every file.
    EXPECT_TRUE(assignment.isCommon("Blue"));
    EXPECT_FALSE(assignment.remainTags().contains("Blue"));
    // The size is one past the last valid index. Both it and -1 are refused with false.
    EXPECT_FALSE(assignment.addTag(assignment.remainTags().size()));
    EXPECT_FALSE(assignment.addTag(-1));

    // The title needs no load(): one file gives its name, several give their count.
    EXPECT_EQ(VKLTagAssignment({first, second, third}, io, VKLFileTagManager::shared()).title(),
              "Assign tags to 3 items");
}

TEST_F(VKLTagAssignmentTest, TokensTakeTheTagColourOrLightGrey)
{
    const auto assignment = loaded({first});
    // rgb() leaves the transparency out of the comparison, so it is checked separately below, with
    // a tolerance because QColor stores alpha as an integer.
    EXPECT_EQ(assignment.tokenBackdrop("Red").rgb(), QColor("#FF665C").rgb());
    EXPECT_NEAR(assignment.tokenBackdrop("Red").alphaF(), 0.75, 0.01);
    // A known tag without a colour and a name the store has never heard of look the same.
    EXPECT_EQ(assignment.tokenBackdrop("Work").rgb(), QColor(Qt::lightGray).rgb());
    EXPECT_EQ(assignment.tokenBackdrop("Unknown").rgb(), QColor(Qt::lightGray).rgb());
}

// The colour row of the context menu.
class VKLTagColorRowTest : public VKLTagAssignmentTest {};

TEST_F(VKLTagColorRowTest, WithoutFavouritesTheSevenColourTagsShowInTheirOrder)
{
    // The second argument is the list of favourites. When it is empty, the row falls back to the
    // seven colour names, whether or not the store knows them.
    tagStoreWith(R"({"n": "Red", "l": 6})", "[]");
    const VKLTagColorRow row({first}, io, VKLFileTagManager::shared());
    QStringList names;
    for (const auto& button : row.buttons())
        names.append(button.name);
    EXPECT_EQ(names, QStringList({"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    EXPECT_TRUE(row.buttons().at(0).color);
    EXPECT_FALSE(row.buttons().at(1).color); // the store knows no "Orange"
    // With no files there is nothing to tag, so the row has no buttons at all.
    EXPECT_TRUE(VKLTagColorRow({}, io, VKLFileTagManager::shared()).buttons().isEmpty());
}

TEST_F(VKLTagColorRowTest, RedOnAllBlueOnOneMarksRedAndAddsBlue)
{
    // Replaces the store from SetUp(). The favourites decide the buttons and their order, so index
    // 0 is Red, 1 Blue, 2 Work and 3 Stranger.
    tagStoreWith(R"({"n": "Red", "l": 6}, {"n": "Blue", "l": 4}, {"n": "Work", "l": 0})",
                 R"(["Red", "Blue", "Work", "Stranger"])");
    io.tags = {{first, {"Red", "Blue", "Stranger"}},
               {second, {"Red", "Stranger"}},
               {third, {"Stranger", "Red"}}};
    VKLTagColorRow row({first, second, third}, io, VKLFileTagManager::shared());
    ASSERT_EQ(row.buttons().size(), 4);
    EXPECT_TRUE(row.buttons().at(0).chosen);
    // Blue is on the first file only. A button counts as chosen when every readable file has the
    // tag, so toggling this one adds it.
    EXPECT_FALSE(row.buttons().at(1).chosen);
    EXPECT_FALSE(row.buttons().at(2).color);  // known without a colour
    EXPECT_FALSE(row.buttons().at(3).chosen); // carried by all, but unknown to the store
    EXPECT_EQ(row.tipText(0), "Remove Tag “Red”");
    EXPECT_EQ(row.tipText(1), "Add Tag “Blue”");

    EXPECT_TRUE(row.toggle(1));
    // All three files are written, including the first, which already has Blue and keeps its list
    // without a second Blue.
    ASSERT_EQ(io.writes.size(), 3u);
    EXPECT_EQ(io.tags.value(first), QStringList({"Red", "Blue", "Stranger"}));
    EXPECT_EQ(io.tags.value(second), QStringList({"Red", "Stranger", "Blue"}));
    EXPECT_EQ(io.tags.value(third), QStringList({"Stranger", "Red", "Blue"}));

    EXPECT_TRUE(row.toggle(0));
    // Red was common, so the toggle removes it. The Blue added a moment ago survives, so the
    // removal starts from the file's present tags and not from those read when the row was built.
    EXPECT_EQ(io.tags.value(third), QStringList({"Stranger", "Blue"}));
}

TEST_F(VKLTagColorRowTest, CommonTagsCountUntaggedFilesAndSkipUnreadableOnes)
{
    tagStoreWith(R"({"n": "Red", "l": 6})", R"(["Red"])");
    struct Case {
        const char* what;
        QList<std::optional<QStringList>> files;
        bool chosen;
    };
    // An untagged file was read and has nothing, so no tag can be common. An unreadable file tells
    // nothing and is left out, so Red on the other one is enough. Both hold whichever file comes
    // first.
    const QList<Case> cases{
        {"untagged first", {QStringList{}, QStringList{"Red"}}, false},
        {"untagged later", {QStringList{"Red"}, QStringList{}}, false},
        {"unreadable later", {QStringList{"Red"}, std::nullopt}, true},
        {"unreadable first", {std::nullopt, QStringList{"Red"}}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        io = FakeTagIO();
        const QList<QUrl> urls{first, second};
        for (int i = 0; i < 2; ++i) {
            if (test.files.at(i))
                io.tags.insert(urls.at(i), *test.files.at(i));
            else
                io.unreadable.insert(urls.at(i));
        }
        const VKLTagColorRow row(urls, io, VKLFileTagManager::shared());
        EXPECT_EQ(row.buttons().at(0).chosen, test.chosen);
    }
}

TEST_F(VKLTagColorRowTest, AddingStopsAtAListThatCannotBeRead)
{
    tagStoreWith(R"({"n": "Red", "l": 6})", R"(["Red"])");
    io.tags = {{first, {"Blue"}}, {third, {"Work"}}};
    io.unreadable.insert(second);
    VKLTagColorRow row({first, second, third}, io, VKLFileTagManager::shared());
    // The files are taken in order: the first gets Red, the second cannot be read and raises the
    // alert, and the third is left as it was.
    EXPECT_FALSE(row.toggle(0));
    EXPECT_EQ(io.tags.value(first), QStringList({"Blue", "Red"}));
    EXPECT_EQ(io.writes.size(), 1u);
    EXPECT_EQ(io.alerts, QList<QUrl>{second});
    EXPECT_EQ(io.tags.value(third), QStringList{"Work"});

    // Removing skips the unreadable file and goes on.
    io.tags[third].append("Red");
    io.tags[first] = QStringList{"Red"};
    // Removal reports success although the second file still cannot be read, unlike adding above.
    EXPECT_TRUE(row.removeTagFromUrls("Red"));
    EXPECT_EQ(io.tags.value(first), QStringList());
    EXPECT_EQ(io.tags.value(third), QStringList{"Work"});
}

} // namespace
