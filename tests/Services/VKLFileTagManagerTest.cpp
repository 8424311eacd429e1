/*
 * Exercises the shared tag store: how it reads the tag list and the favourites from the
 * configuration folder, what holds when they are missing or damaged, and how applied names are
 * written back. Most tests write a file, call reloadTags() and compare the table with the number
 * of tagListChanged signals. After start() the store notices changes by itself, so those tests
 * wait in the event loop instead. A missing list and a damaged one are different cases: the first
 * gives the seven colour tags, the second an empty table.
 */
#include "Services/VKLFileTagManager.h"

#include "Core/VKLFileChanges.h"
#include "Model/TagLookup.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QSaveFile>
#include <QTest>

using tarnix::test::TarnixTest;

namespace {

// Puts the items under the key path the store looks up. They are inserted unchecked, so an empty
// argument gives a valid empty list and a malformed item gives a damaged one.
QByteArray tagList(const QByteArray& items)
{
    return R"({"values": {"FinderTagDict": {"value": {"FinderTags": [)" + items + "]}}}}";
}

} // namespace

class VKLFileTagManagerTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // Connected before any test touches the store, so the first load is counted as well. The
        // context object ends the connection with the fixture.
        QObject::connect(&VKLFileChanges::shared(), &VKLFileChanges::tagListChanged, &m_context,
                         [this] { ++posts; });
    }

    VKLFileTagManager& store() { return VKLFileTagManager::shared(); }

    // Written the way editors and our own settings are: a new file renamed over the old one.
    void replaceFile(const QString& name, const QByteArray& content)
    {
        // The folder may not exist before the first write, and QSaveFile does not create it.
        QDir().mkpath(platform::configFolder());
        QSaveFile file(platform::configFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content goes to a temporary file, and the old one is replaced only by the commit. A
        // watcher therefore meets a new file under the same name and not an edit in place.
        file.write(content);
        ASSERT_TRUE(file.commit());
    }
    void writeTags(const QByteArray& content) { replaceFile("tags.json", content); }
    void writeFavorites(const QByteArray& content) { replaceFile("favorite_tags.json", content); }

    // Signals since the fixture was set up. Tests compare exact numbers, so an extra signal fails
    // them just as a missing one does.
    int posts = 0;

private:
    QObject m_context;
};

TEST_F(VKLFileTagManagerTest, WithoutFilesTheSevenColourTagsAreKnownAndFavourites)
{
    store().reloadTags();
    const QHash<QString, qint64> expected{{"Gray", 1},   {"Green", 2}, {"Purple", 3}, {"Blue", 4},
                                          {"Yellow", 5}, {"Red", 6},   {"Orange", 7}};
    EXPECT_EQ(store().tagColorIndexes(), expected);
    EXPECT_EQ(posts, 1);
    // The favourites have an order of their own, starting with Red, which is not the order of the
    // colour indexes.
    EXPECT_EQ(store().favoriteTags().tags(),
              (QStringList{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    EXPECT_EQ(store().color("Red"), QColor("#FF665C"));
    EXPECT_EQ(store().color("Gray"), QColor("#A4A4A8"));

    store().reloadTags();
    EXPECT_EQ(posts, 1) << "nothing changed, nothing re-read";
}

TEST_F(VKLFileTagManagerTest, ItemsFollowTheTypeRules)
{
    writeTags(tagList(R"(
        {"n": "Work"},
        {"l": 2},
        {"n": 5, "l": 2},
        {"n": "Text", "l": "3"},
        {"n": "Fraction", "l": 2.5},
        {"n": "Whole", "l": 3.0},
        {"n": "Flag", "l": true},
        {"n": "Twice", "l": 4}, {"n": "Twice", "l": 7},
        {"n": "Nine", "l": 9},
        {"n": "Negative", "l": -1},
        {"n": "Blue", "l": 4})"));
    store().reloadTags();
    // Items without a text name are skipped. A label that is missing or not a whole number becomes
    // 0, so "3", 2.5 and true all give 0, while 3.0 counts as 3. Of two items with the same name
    // the later wins, here 7 over 4. Labels outside the palette are kept as they are. Red and the
    // other built-in tags are absent, because a file that can be read replaces them.
    const QHash<QString, qint64> expected{{"Work", 0},  {"Text", 0},      {"Fraction", 0},
                                          {"Whole", 3}, {"Flag", 0},      {"Twice", 7},
                                          {"Nine", 9},  {"Negative", -1}, {"Blue", 4}};
    EXPECT_EQ(store().tagColorIndexes(), expected);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(store().colorIndex("Twice"), 7);
    EXPECT_EQ(store().color("Blue"), QColor("#438DF8"));
    // The first three are known tags whose labels 0, 9 and -1 have no colour; the last is not in
    // the table at all.
    for (const char* colourless : {"Work", "Nine", "Negative", "Unknown"})
        EXPECT_FALSE(store().color(colourless).has_value()) << colourless;
}

TEST_F(VKLFileTagManagerTest, DamagedTagListLeavesTheTableEmptyAndPostsNothing)
{
    // Damage is not repaired item by item: in the last case the valid Red is dropped along with
    // the bad entry.
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"not JSON", "{\"values\": "},
        {"not an object", "[1, 2]"},
        {"missing key path", R"({"values": {"FinderTagDict": {}}})"},
        {"step not an object", R"({"values": {"FinderTagDict": {"value": [1]}}})"},
        {"tags not an array", R"({"values": {"FinderTagDict": {"value": {"FinderTags": {}}}}})"},
        {"an item not an object", tagList(R"({"n": "Red", "l": 6}, "Blue")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a good list with one tag, so the empty table afterwards means that
        // old entries were discarded, not that none had been read.
        writeTags(tagList(R"({"n": "Before", "l": 1})"));
        store().reloadTags();
        ASSERT_EQ(store().tagColorIndexes().size(), 1);
        // The good list has just been announced; from here only signals caused by the damaged one
        // count.
        posts = 0;
        writeTags(c.content);
        store().reloadTags();
        EXPECT_TRUE(store().tagColorIndexes().isEmpty());
        EXPECT_TRUE(store().tagPaths().isEmpty());
        EXPECT_EQ(posts, 0);
    }
}

TEST_F(VKLFileTagManagerTest, UnreadableTagListGivesAnEmptyTable)
{
    // A directory under the file's name exists but cannot be read as a file. This must not be
    // taken for a missing list, which would bring the colour tags.
    makeDir(platform::configFolder() + "/tags.json");
    store().reloadTags();
    EXPECT_TRUE(store().tagColorIndexes().isEmpty());
    EXPECT_EQ(posts, 0);
}

TEST_F(VKLFileTagManagerTest, AnEmptyTableIsReadAgainEvenWithoutAChange)
{
    // A valid list without items. Unlike a damaged one it is announced, and since the table stays
    // empty the second call reads and announces it again.
    writeTags(tagList(""));
    store().reloadTags();
    store().reloadTags();
    EXPECT_TRUE(store().tagColorIndexes().isEmpty());
    EXPECT_EQ(posts, 2);

    // Once the table has an entry, the second call finds nothing to do: 2 + 1 = 3 signals.
    writeTags(tagList(R"({"n": "Red", "l": 6})"));
    store().reloadTags();
    store().reloadTags();
    EXPECT_EQ(posts, 3);
}

TEST_F(VKLFileTagManagerTest, FavouritesDropEmptyNamesAndSurviveADamagedFile)
{
    writeFavorites(R"({"FavoriteTagNames": ["Work", "", "Red"]})");
    store().reloadTags();
    EXPECT_EQ(store().favoriteTags().tags(), (QStringList{"Work", "Red"}));

    // One wrong element, such as the number 3, spoils the whole array, and so does a missing key.
    // The last good favourites stay, whereas a damaged tag list empties its table.
    for (const QByteArray& damaged :
         {QByteArray("nonsense"), QByteArray("[]"), QByteArray(R"({"FavoriteTagNames": "Work"})"),
          QByteArray(R"({"FavoriteTagNames": ["Work", 3]})"), QByteArray(R"({"Other": []})")}) {
        SCOPED_TRACE(damaged.constData());
        writeFavorites(damaged);
        store().reloadTags();
        EXPECT_EQ(store().favoriteTags().tags(), (QStringList{"Work", "Red"}));
    }

    writeFavorites(R"({"FavoriteTagNames": ["Blue"]})");
    store().reloadTags();
    EXPECT_EQ(store().favoriteTags().tags(), QStringList{"Blue"});
}

TEST_F(VKLFileTagManagerTest, TagPathsAreSortedAsPeopleExpect)
{
    // Digits compare as numbers, so A2 comes before A10; character by character it would be the
    // other way round.
    writeTags(tagList(R"({"n": "b", "l": 1}, {"n": "A10", "l": 2}, {"n": "A2"})"));
    store().reloadTags();
    EXPECT_EQ(store().tagPaths(), (QStringList{"tag:A2", "tag:A10", "tag:b"}));
}

TEST_F(VKLFileTagManagerTest, StartDrawsOneDotPerLabel)
{
    EXPECT_TRUE(store().icons().isEmpty());
    writeTags(tagList(R"({"n": "Red", "l": 6}, {"n": "Plain"}, {"n": "Nine", "l": 9})"));
    // No reloadTags() is needed before this: start() reads the list as well as drawing the dots.
    store().start();
    // The images belong to labels and not to tags, so three tags still give the full set.
    ASSERT_EQ(store().icons().size(), VKLFileTagManager::labelCount);
    const QImage red = store().icon("Red");
    EXPECT_EQ(red.deviceIndependentSize(), QSizeF(12, 12));
    // Pixel positions count real pixels, so the centre is taken from width() and height() and not
    // from the logical size of 12.
    const QPoint centre(red.width() / 2, red.height() / 2);
    EXPECT_EQ(red.pixelColor(centre), QColor("#FF665C"));
    // A tag without a colour gets the clear disc with the grey ring.
    for (const char* name : {"Plain", "Nine"}) {
        const QImage plain = store().icon(name);
        EXPECT_EQ(plain.pixelColor(centre).alpha(), 0) << name;
        // Looks one logical pixel below the top edge, where the ring runs. At a pixel ratio of 2
        // that is row 2.
        EXPECT_GT(plain.pixelColor(plain.width() / 2, int(plain.devicePixelRatio())).alpha(), 0)
            << name;
    }
}

TEST_F(VKLFileTagManagerTest, ChangesToTheFilesAreReadAndAnnounced)
{
    // Neither the files nor our configuration folder exist yet.
    ASSERT_FALSE(QDir(platform::configFolder()).exists());
    store().start();
    // The built-in tags count as a first load and are announced too.
    ASSERT_EQ(posts, 1);

    writeTags(tagList(R"({"n": "Work", "l": 4})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return posts == 2; }));
    EXPECT_EQ(store().tagColorIndexes(), (QHash<QString, qint64>{{"Work", 4}}));

    // A second replace is seen as well: the watch follows the new file.
    writeTags(tagList(R"({"n": "Home", "l": 2})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return posts == 3; }));
    EXPECT_EQ(store().tagColorIndexes(), (QHash<QString, qint64>{{"Home", 2}}));

    // Favourites do not raise tagListChanged, so the wait looks at the names themselves. The count
    // stays at 3, as the removal below then brings it to 4.
    writeFavorites(R"({"FavoriteTagNames": ["Home"]})");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return store().favoriteTags().tags() == QStringList{"Home"}; }));

    // Removing the list brings back the colour tags.
    ASSERT_TRUE(QFile::remove(store().tagListPath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return posts == 4; }));
    EXPECT_EQ(store().tagColorIndexes().size(), 7);
}

TEST_F(VKLFileTagManagerTest, AnswersTheModelsTagQuestionsOnceMade)
{
    // Has to come before the first use of the store in this test: until then the installed lookup
    // knows no tags. It is fetched again afterwards, since the store puts its own in place.
    EXPECT_FALSE(TagLookup::installed().isKnownTag("Red"));
    store().reloadTags();
    const TagLookup& lookup = TagLookup::installed();
    EXPECT_TRUE(lookup.isKnownTag("Red"));
    EXPECT_EQ(lookup.tagColor("Red"), VKLFileTagManager::colors()[6]);
    EXPECT_FALSE(lookup.isKnownTag("Unknown"));
    EXPECT_EQ(lookup.tagColor("Unknown"), std::nullopt);
}

// No other program keeps the tag list here: names the user applies join it, without a colour,
// and the rest of the file stays as it was.
TEST_F(VKLFileTagManagerTest, AppliedNamesJoinTheListAndADamagedListIsLeftAlone)
{
    store().reloadTags();
    // A known name and a repeated one are accepted without harm: Red keeps its label, and
    // Quarterly is added.
    EXPECT_TRUE(store().rememberTags({"Red", "Quarterly", "Quarterly"}));
    EXPECT_TRUE(store().tagPaths().contains("tag:Quarterly"));
    // The default of -1 tells a missing name from one stored with label 0.
    EXPECT_EQ(store().tagColorIndexes().value("Quarterly", -1), 0);
    EXPECT_EQ(store().colorIndex("Red"), 6) << "the colour tags stay";
    EXPECT_TRUE(TagLookup::installed().isKnownTag("Quarterly"));

    // Has foreign keys at two depths, "other" at the top and "kept" beside the tag data, so that
    // rewriting the file can be seen to preserve both.
    writeTags(R"({"other": true, "values": {"FinderTagDict": {"value": {"FinderTags": )"
              R"([{"n": "Work", "l": 4}]}, "kept": 1}}})");
    store().reloadTags();
    EXPECT_TRUE(store().rememberTags({"Work", "Travel"}));
    // Quarterly is gone, since the replaced file no longer lists it; Travel joins with label 0.
    EXPECT_EQ(store().tagColorIndexes(), (QHash<QString, qint64>{{"Work", 4}, {"Travel", 0}}));
    QFile written(platform::configFolder() + "/tags.json");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("\"other\"") && bytes.contains("\"kept\""));
    written.close();

    const QByteArray damaged = "{\"values\": ";
    writeTags(damaged);
    store().reloadTags();
    // Writing into a list that cannot be parsed would lose its content, so the call reports
    // failure and the bytes on disk stay identical.
    EXPECT_FALSE(store().rememberTags({"Lost"}));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), damaged);
}
