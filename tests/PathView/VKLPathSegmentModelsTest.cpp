/*
 * Checks the data behind the path bar without a widget. A lookup callback tells the segments
 * builder which entry point a path belongs to, and the builder adds one segment for each level
 * below it. Such segments, with a count of how many are hidden, are also input to the roots list,
 * which puts them in front of the home points and volumes. The collapse count and the popup's
 * frame are plain arithmetic on sizes, and the cases spell out the sums.
 */
#include "Core/VKLConf.h"
#include "PathView/VKLPathCollapse.h"
#include "PathView/VKLPathPopupGeometry.h"
#include "PathView/VKLPathRootsList.h"
#include "PathView/VKLPathSegmentsBuilder.h"
#include "Support/TarnixTest.h"

#include <gtest/gtest.h>

namespace {

// Segments as "name=path" with flags (*favourite, ^start), "---" for a separator.
QStringList describe(const std::vector<VKLPathSegment>& segments)
{
    QStringList rows;
    for (const VKLPathSegment& s : segments) {
        if (s.isSeparator()) {
            rows << "---";
            continue;
        }
        rows << s.name + "=" + s.path + (s.favorite ? "*" : "") + (s.isStartPath ? "^" : "");
    }
    return rows;
}

// The first match wins, so "Documents" has to stand before the "Home" that contains it. The slash
// added to the root keeps "/home/user" from counting as below "/home/u"; the root "/" is asked for
// by itself because adding a slash would give "//".
std::optional<VKLEntryPoint> lookup(const QString& path)
{
    // Home first, then the volumes, longest root first, as the entry-point manager answers.
    const std::vector<VKLEntryPoint> points = {{"Documents", "/home/u/Documents"},
                                               {"Home", "/home/u"},
                                               {"USB", "/media/u/USB"},
                                               {"Disk", "/"}};
    for (const auto& point : points) {
        if (point.root == "/" || path == point.root || path.startsWith(point.root + "/"))
            return point;
    }
    return std::nullopt;
}

// Without a value in shown there is no folder to show, and the result has no segments.
struct SegmentsCase {
    const char* label;
    std::optional<VKLPathShown> shown;
    QStringList expected;
};

TEST(VKLPathSegmentsBuilderTest, BuildsRootAndLevels)
{
    // Both path fields get the same text, as for a folder reached without a link.
    const auto plain = [](const QString& path) {
        return VKLPathShown{path, path, "file://" + path + "/", std::nullopt};
    };
    VKLPathShown alias = plain("/home/u/link");
    // Only the resolved path changes, and the levels follow it: "USB" is the root of the target,
    // and "link" does not appear.
    alias.resolvedPath = "/media/u/USB/photos/2024";
    const std::vector<SegmentsCase> cases = {
        {"no entry", std::nullopt, {}},
        {"tag", VKLPathShown{"tag:Red", "tag:Red", "tag:Red", QString("Red")}, {"Red=tag:Red"}},
        {"entry point itself", plain("/home/u"), {"Home=/home/u"}},
        {"below a home point",
         plain("/home/u/Work/a b"),
         {"Home=/home/u", "Work=/home/u/Work", "a b=/home/u/Work/a b"}},
        {"nested home point wins",
         plain("/home/u/Documents/x"),
         {"Documents=/home/u/Documents", "x=/home/u/Documents/x"}},
        {"root without a doubled slash",
         plain("/srv//data"),
         {"Disk=/", "srv=/srv", "data=/srv/data"}},
        {"alias shows the target's levels",
         alias,
         {"USB=/media/u/USB", "photos=/media/u/USB/photos", "2024=/media/u/USB/photos/2024"}},
    };
    const VKLPathSegmentsBuilder builder(lookup);
    for (const auto& c : cases)
        EXPECT_EQ(describe(builder.build(c.shown)), c.expected) << c.label;

    // With no entry point there is no root to begin at, so the whole path gives nothing rather
    // than bare levels.
    const VKLPathSegmentsBuilder nowhere([](const QString&) { return std::nullopt; });
    EXPECT_TRUE(nowhere.build(plain("/x/y")).empty());
}

struct RootsCase {
    const char* label;
    VKLPathRootsInput input;
    QStringList expected;
};

// The groups keep a fixed order, with home points before volumes at the end, and a separator
// stands only between two groups that have rows.
TEST(VKLPathRootsListTest, GroupsWithSeparatorsBetween)
{
    const std::vector<VKLEntryPoint> home = {{"Home", "/home/u"}, {"Music", "/home/u/Music"}};
    const std::vector<VKLEntryPoint> volumes = {{"Disk", "/"}};
    // Each case changes its own fresh input, so no setting carries over to the next.
    const auto base = [&] {
        VKLPathRootsInput input;
        input.homePoints = home;
        input.volumePoints = volumes;
        return input;
    };
    std::vector<RootsCase> cases;
    cases.push_back({"home and volumes only",
                     base(),
                     {"Home=/home/u", "Music=/home/u/Music", "---", "Disk=/"}});
    {
        auto input = base();
        input.segments = {{"Disk", "/", false, false},
                          {"srv", "/srv", false, false},
                          {"data", "/srv/data", false, false},
                          {"x", "/srv/data/x", false, false}};
        // The first two of the four segments are hidden. They are listed from the nearest up,
        // "srv" before "Disk", while "data" and "x" stay out of the list.
        input.collapsedCount = 2;
        input.showLocations = false;
        cases.push_back({"two hidden segments, nearest first; no volumes",
                         input,
                         {"srv=/srv", "Disk=/", "---", "Home=/home/u", "Music=/home/u/Music"}});
    }
    {
        auto input = base();
        input.startPath = "/home/u/Music";
        input.favoriteUrls = {"file:///home/u/Music/", "tag:Red", "file:///"};
        cases.push_back(
            {"start path, bookmarks named like their entry points, tag bookmark",
             input,
             {"Music=/home/u/Music^", "---", "Music=/home/u/Music*", "Red=tag:Red*", "Disk=/*",
              "---", "Home=/home/u", "Music=/home/u/Music", "---", "Disk=/"}});
    }
    {
        auto input = base();
        input.startPath = "tag:Blue";
        // Neither a broken URL nor a web address gives a row, and the group left empty brings no
        // separator.
        input.favoriteUrls = {"not a url at all %%", "http://example.com/"};
        cases.push_back(
            {"unusable bookmarks leave no separator behind",
             input,
             {"Blue=tag:Blue^", "---", "Home=/home/u", "Music=/home/u/Music", "---", "Disk=/"}});
    }
    {
        auto input = base();
        input.homePoints.clear();
        input.volumePoints.clear();
        // The name is the last part of the path, with or without a slash at the end of the URL.
        input.pinnedICloudUrls = {"file:///cloud/A/", "file:///cloud/B"};
        cases.push_back(
            {"pinned folders are rows of their own", input, {"A=/cloud/A", "B=/cloud/B"}});
    }
    for (const auto& c : cases)
        EXPECT_EQ(describe(buildPathRootsList(c.input)), c.expected) << c.label;
}

// A fixed 30, the trailing button's 16 + 5 and 76 for each pair kept must stay below the width.
// For the last two pairs that is 30 + 21 + 152 = 203: at 204 both stay and three of five are
// hidden, at exactly 203 one more goes. However narrow the bar is, the last segment stays.
TEST(VKLPathCollapseTest, HidesLeadingSegmentsButKeepsTheShownFolder)
{
    struct Case {
        const char* label;
        double width;
        int segments;
        bool trailing;
        int expected;
    };
    // Every expand button is 16 wide and every segment 50: one pair takes 76 with spacing.
    const std::vector<Case> cases = {
        {"one segment never collapses", 10, 1, true, 0},
        {"two segments never collapse", 10, 2, false, 0},
        {"everything fits", 30 + 5 * 76 + 21 + 1, 5, true, 0},
        {"very narrow keeps the last", 40, 5, true, 4},
        {"very narrow without a trailing button", 40, 5, false, 4},
        {"the last two fit exactly", 30 + 21 + 76 + 76 + 1, 5, true, 3},
        {"the last two do not fit", 30 + 21 + 76 + 76, 5, true, 4},
        {"the first segment that overflows goes", 30 + 21 + 3 * 76 + 1, 5, true, 2},
        {"exactly full counts as overflowing", 30 + 21 + 3 * 76, 5, true, 3},
    };
    for (const auto& c : cases) {
        const std::vector<double> segments(size_t(c.segments), 50);
        // Each segment has its own expand button, and the trailing one comes on top of them.
        const std::vector<double> expanders(size_t(c.segments + (c.trailing ? 1 : 0)), 16);
        EXPECT_EQ(pathCollapsedCount(c.width, expanders, segments), c.expected) << c.label;
    }
}

TEST(VKLPathPopupGeometryTest, HangsBelowTheButtonAndStaysOnScreen)
{
    EXPECT_EQ(VKLPathPopupGeometry::contentHeight({}), 8);
    // Two rows of 22 and a separator of 6 on top of the 8 an empty list takes, 58 in all.
    EXPECT_EQ(VKLPathPopupGeometry::contentHeight({false, true, false}), 8 + 22 + 6 + 22);

    struct Case {
        const char* label;
        QRect button;
        std::optional<int> windowHeight;
        int contentHeight;
        int contentWidth;
        QRect expected;
    };
    const QRect screen(0, 0, 1920, 1080);
    // The popup starts at the button's right edge and 10 below it, and is 20 wider than its
    // content: 100 + 16 = 116, 50 + 16 + 10 = 76, 80 + 20 = 100. Its height is cut to 0.8 of the
    // window, 640 of 800, but the limit does not sink below 278, as 0.8 * 200 = 160 would. Near
    // the bottom it moves up to leave 10 free: 1080 - 10 - 200 = 870.
    const std::vector<Case> cases = {
        {"below and right of the button", {100, 50, 16, 16}, 800, 100, 80, {116, 76, 100, 100}},
        {"empty list", {100, 50, 16, 16}, 800, 8, 0, {116, 76, 20, 8}},
        {"limited to 0.8 of the window", {0, 0, 16, 16}, 800, 5000, 10, {16, 26, 30, 640}},
        {"never below 278", {0, 0, 16, 16}, 200, 5000, 10, {16, 26, 30, 278}},
        {"without a window", {0, 0, 16, 16}, std::nullopt, 5000, 10, {16, 26, 30, 452}},
        {"near the bottom it moves up", {10, 1000, 16, 16}, 800, 200, 10, {26, 870, 30, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLPathPopupGeometry::frame(c.button, c.windowHeight, c.contentHeight,
                                              c.contentWidth, screen),
                  c.expected)
            << c.label;
    // On a second screen below the first the bottom of that screen counts.
    EXPECT_EQ(VKLPathPopupGeometry::frame({0, 2000, 16, 16}, 800, 200, 10, {0, 1080, 1920, 1080})
                  .bottom(),
              2149);
}

} // namespace
