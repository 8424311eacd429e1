/*
 * Pins the action vocabulary: the two-way mapping between enum values and identifier strings, the
 * titles, the images and the fixed menu lists. Most expectations are exact counts or literal
 * strings, so adding or renumbering an action breaks a test here until the expected numbers change
 * with it. Lookups that can come up empty return optionals, and the tests keep an absent value
 * apart from an empty one.
 */
#include "Vocabulary/VKLActionType.h"

#include "Support/TarnixTest.h"

#include <algorithm>

namespace {

using enum VKLActionType;

class VKLActionTypeTest : public tarnix::test::TarnixTest {};

TEST_F(VKLActionTypeTest, EveryIdentifierNamesItsOwnActionAndNothingElseDoes)
{
    const auto& all = VKLAction::allActions();
    ASSERT_EQ(all.size(), 103u);
    // The position in the list must equal the enum's numeric value, so the values run from 0 to
    // 102 without gaps. The round trip through fromIdentifier also shows that no two actions share
    // an identifier.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(int(all[i]), int(i));
        const QString id = VKLAction::identifier(all[i]);
        EXPECT_TRUE(id.startsWith(QStringLiteral("com.tessalwick.tarnix.")));
        EXPECT_EQ(VKLAction::fromIdentifier(id), all[i]) << id.toStdString();
    }
    EXPECT_EQ(VKLAction::identifier(CopyPath), QStringLiteral("com.tessalwick.tarnix.copy_path"));
    EXPECT_EQ(VKLAction::identifier(AirDrop),
              QStringLiteral("com.tessalwick.tarnix.share_airdrop"));
    EXPECT_EQ(VKLAction::identifier(ViewTypes), QStringLiteral("com.tessalwick.tarnix.viewtypes"));

    EXPECT_EQ(VKLAction::fromIdentifier(QStringLiteral("com.tessalwick.tarnix.none")), None);
    // Matching is exact: different case, a space at either end, a missing prefix or an empty
    // string gives an empty optional, which is not the same as the real action None found above.
    for (const char* unknown : {"com.tessalwick.tarnix.COPY", " com.tessalwick.tarnix.copy",
                                "com.tessalwick.tarnix.copy ", "copy", ""}) {
        EXPECT_FALSE(VKLAction::fromIdentifier(QString::fromUtf8(unknown)).has_value()) << unknown;
    }
}

TEST_F(VKLActionTypeTest, TitlesCoverNinetyOneActions)
{
    const auto& titles = VKLAction::actionTitles();
    EXPECT_EQ(titles.size(), 91u);
    for (VKLActionType action : {None, SortByName, SortByDuration, WorkspaceName})
        EXPECT_FALSE(VKLAction::title(action).has_value());
    // Separator has a title entry that holds an empty string, whereas None has no entry at all.
    // This is why the loop below skips Separator.
    EXPECT_EQ(VKLAction::title(Separator), QString());
    EXPECT_EQ(VKLAction::title(Actions), QStringLiteral("Action"));
    EXPECT_EQ(VKLAction::title(EditTag), QStringLiteral("Tags..."));
    for (const auto& [action, title] : titles) {
        if (action != Separator) {
            EXPECT_FALSE(title.isEmpty()) << VKLAction::identifier(action).toStdString();
        }
    }
}

TEST_F(VKLActionTypeTest, MissingImagesAreNone)
{
    EXPECT_FALSE(VKLAction::image(Copy).has_value());
    EXPECT_FALSE(VKLAction::image(None).has_value());
}

TEST_F(VKLActionTypeTest, FixedListsKeepTheirOrderAndRepeats)
{
    EXPECT_EQ(VKLAction::contextMenuAllActions().size(), 35u);
    const auto& defaults = VKLAction::contextMenuDefaultActions();
    EXPECT_EQ(defaults.size(), 28u);
    // Separator repeats, so the list cannot be handled as a set: 8 of the 28 entries are
    // separators.
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), Separator), 8);
    EXPECT_EQ(defaults.front(), NewFolderWithSelection);
    EXPECT_EQ(defaults.back(), Services);
    EXPECT_EQ(VKLAction::contextMenuTopActions(),
              (std::vector<VKLActionType>{NewFile, NewFolder, MoveViewTo}));
    const auto& folder = VKLAction::folderMenuDefaultActions();
    EXPECT_EQ(folder.size(), 15u);
    EXPECT_EQ(folder.front(), Separator);
    EXPECT_EQ(folder.back(), HiddenFiles);
}

} // namespace
