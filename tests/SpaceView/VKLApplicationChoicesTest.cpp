#include "SpaceView/VKLApplicationChoices.h"

#include "SpaceViewFakes.h"
#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using tarnix::test::catalogApp;

VKLCatalogApp app(const QString& name, const QStringList& categories)
{
    VKLCatalogApp made = catalogApp(name, name.toLower() + QStringLiteral(".desktop"));
    made.categories = categories;
    return made;
}

// "Group: name" per application, in the order shown.
QStringList shown(const std::vector<VKLApplicationGroup>& groups)
{
    QStringList rows;
    for (const VKLApplicationGroup& group : groups)
        for (const VKLCatalogApp& each : group.apps)
            rows << group.title + QStringLiteral(": ") + each.displayName();
    return rows;
}

// Each application once: the registered ones first, the rest under the group of their first
// main category (Audio and Video under AudioVideo, additional categories alone under Other),
// groups in the desktop's order, names sorted within each.
TEST(VKLApplicationChoicesTest, RegisteredFirstThenEachUnderItsMainCategory)
{
    const std::vector<VKLCatalogApp> all{
        app("Writer", {"Office", "WordProcessor"}),
        app("Player", {"Video", "Player"}),
        app("Mixer", {"Audio"}),
        app("Editor", {"TextEditor", "Utility", "Development"}),
        app("Calc", {"Utility", "Calculator"}),
        app("Odd", {"X-Vendor"}),
        app("Bare", {}),
        app("Chess", {"Game", "BoardGame"}),
        app("Notes", {"Office"}),
    };
    const VKLApplicationChoices choices(all, {app("Notes", {"Office"}), app("Editor", {})});
    EXPECT_EQ(shown(choices.groups()),
              (QStringList{"Recommended Applications: Editor", "Recommended Applications: Notes",
                           "Multimedia: Mixer", "Multimedia: Player", "Games: Chess",
                           "Office: Writer", "Accessories: Calc", "Other: Bare", "Other: Odd"}));
}

// The search keeps what holds its text in the name or the desktop-file ID, letter case aside,
// and drops the groups it empties; blank text keeps all.
TEST(VKLApplicationChoicesTest, TheSearchKeepsMatchingNamesAndDropsEmptiedGroups)
{
    const VKLApplicationChoices choices(
        {app("Writer", {"Office"}), app("GIMP", {"Graphics"}), app("Rewrite", {"Development"})},
        {app("Writer", {"Office"})});
    const struct {
        const char* search;
        QStringList rows;
    } cases[] = {
        {"WRITER", {"Recommended Applications: Writer"}},
        {"writer", {"Recommended Applications: Writer"}},
        {"gimp.desk", {"Graphics: GIMP"}},
        {"rite", {"Recommended Applications: Writer", "Development: Rewrite"}},
        {"  ", {"Recommended Applications: Writer", "Development: Rewrite", "Graphics: GIMP"}},
        {"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(choices.groups(c.search)), c.rows) << c.search;
}

} // namespace
