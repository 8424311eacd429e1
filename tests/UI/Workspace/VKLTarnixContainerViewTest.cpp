/*
 * Builds pane layouts in a container of fixed size and measures where the panes land, what split
 * factors read back, and when a divider snaps. The container tests go through the fixture's
 * build(), which lays the same four panes out anew and lets queued events run, so that geometry is
 * read only after it has settled. The last test leaves the container aside and checks how a
 * separate main view shares its width between sidebar and panes.
 */
#include "UI/Workspace/VKLTarnixContainerView.h"

#include "Support/TarnixTest.h"
#include "UI/Basic/VKLHandySplitView.h"
#include "UI/Workspace/VKLTarnixMainView.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using tarnix::test::TarnixTest;
using Id = VKLTarnixLayoutId;

class VKLTarnixContainerViewTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // The odd sizes leave even halves beside a one-pixel divider: 1001 = 500 + 1 + 500 and 801
        // = 400 + 1 + 400.
        container.resize(1001, 801);
        for (int i = 0; i < 4; ++i)
            panes.push_back(new QWidget(&container));
        container.show();
    }
    void build(Id id, std::optional<std::vector<double>> factors = std::nullopt)
    {
        container.build({id, std::move(factors)}, panes, nullptr);
        QApplication::processEvents();
    }
    QRect frame(int slot) const
    {
        QWidget* pane = panes[std::size_t(slot)];
        // Panes may sit inside nested splitters, so the position is mapped to the container;
        // mapTo() needs the container to be an ancestor of the pane.
        return QRect(pane->mapTo(&container, QPoint(0, 0)), pane->size());
    }

    VKLTarnixContainerView container;
    std::vector<QWidget*> panes;
};

TEST_F(VKLTarnixContainerViewTest, LayoutsPlaceTheirPanesAndParkTheRest)
{
    // Factors divide what the divider leaves: for layout_2, 0.3 of 1000 gives a width of 300 and
    // 0.6 of 800 a height of 480. The last case passes five factors where layout_0 reads back six
    // below, and expects the even split.
    const struct {
        Id id;
        std::optional<std::vector<double>> factors;
        std::vector<QRect> frames; // approximately, per visible slot
    } cases[] = {
        {Id::layout_0,
         std::nullopt,
         {{0, 0, 500, 400}, {501, 0, 500, 400}, {0, 401, 500, 400}, {501, 401, 500, 400}}},
        {Id::layout_2,
         std::vector<double>{0.3, 0.6, 0.4},
         {{0, 0, 300, 480}, {301, 0, 700, 801}, {0, 481, 300, 320}}},
        {Id::layout_8, std::nullopt, {{0, 0, 333, 801}, {334, 0, 333, 801}, {668, 0, 333, 801}}},
        {Id::layout_7, std::nullopt, {{0, 0, 1001, 801}}},
        {Id::layout_0,
         std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5},
         {{0, 0, 500, 400}, {501, 0, 500, 400}, {0, 401, 500, 400}, {501, 401, 500, 400}}},
    };
    for (const auto& c : cases) {
        build(c.id, c.factors);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const bool shown = slot < c.frames.size();
            EXPECT_EQ(container.isShown(panes[slot]), shown) << int(c.id) << " slot " << slot;
            // A parked slot has no entry in frames, so indexing it below would run past the end.
            if (!shown)
                continue;
            const QRect got = frame(int(slot));
            const QRect want = c.frames[slot];
            EXPECT_NEAR(got.x(), want.x(), 2) << int(c.id) << " slot " << slot;
            EXPECT_NEAR(got.y(), want.y(), 2) << int(c.id) << " slot " << slot;
            EXPECT_NEAR(got.width(), want.width(), 2) << int(c.id) << " slot " << slot;
            EXPECT_NEAR(got.height(), want.height(), 2) << int(c.id) << " slot " << slot;
        }
    }
}

TEST_F(VKLTarnixContainerViewTest, FactorsReadBackAsBuilt)
{
    // Before the first build there is nothing to measure; layout_7 below differs, giving a present
    // but empty list.
    EXPECT_FALSE(container.currentFactors());
    const struct {
        Id id;
        std::vector<double> factors;
    } cases[] = {
        {Id::layout_2, {0.3, 0.6, 0.4}},
        {Id::layout_0, {0.25, 0.75, 0.5, 0.5, 0.2, 0.8}},
        {Id::layout_9, {0.1, 0.2, 0.3, 0.4}},
        {Id::layout_5, {0.6, 0.5, 0.5}},
        {Id::layout_7, {}},
    };
    for (const auto& c : cases) {
        build(c.id, c.factors);
        const auto measured = container.currentFactors();
        ASSERT_TRUE(measured);
        // Stops the test on a size mismatch, since the loop indexes measured by the expected
        // count.
        ASSERT_EQ(measured->size(), c.factors.size()) << int(c.id);
        for (std::size_t i = 0; i < c.factors.size(); ++i)
            EXPECT_NEAR((*measured)[i], c.factors[i], 0.01) << int(c.id) << " factor " << i;
    }
}

TEST_F(VKLTarnixContainerViewTest, DraggedDividerSnapsToTheOtherRow)
{
    build(Id::layout_0, std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.4, 0.6});
    const int lower = panes[2]->width();
    auto* upper = qobject_cast<VKLHandySplitView*>(panes[0]->parentWidget());
    ASSERT_NE(upper, nullptr);
    const struct {
        int offset;
        bool snaps;
    } cases[] = {{5, true}, {-5, true}, {15, false}};
    for (const auto& c : cases) {
        const int total = upper->sizes()[0] + upper->sizes()[1];
        // Each case sets both sizes afresh from the lower row's width, so an earlier snap doesn't
        // carry over. Offsets of 5 either way must snap, 15 must stay, and the neighbour takes up
        // the difference so the total holds.
        upper->setSizes({lower + c.offset, total - lower - c.offset});
        container.snapDividers(*upper);
        EXPECT_EQ(upper->sizes()[0], c.snaps ? lower : lower + c.offset) << c.offset;
        EXPECT_EQ(upper->sizes()[0] + upper->sizes()[1], total);
    }
}

TEST_F(VKLTarnixContainerViewTest, MainViewKeepsTheSidebarWithinItsBounds)
{
    VKLTarnixMainView main;
    auto* sidebar = new QWidget;
    auto* panesBox = new QWidget;
    main.setSideView(sidebar);
    main.setContainerView(panesBox);
    main.resize(1000, 600);
    main.show();
    // 250 + 749 plus a one-pixel divider fills the 1000.
    main.setSizes({250, 749});
    QApplication::processEvents();
    EXPECT_EQ(sidebar->width(), 250);
    main.resize(1200, 600); // the window grows: only the panes do
    QApplication::processEvents();
    EXPECT_EQ(sidebar->width(), 250);
    // Keeping 250 would leave the panes 249; at 150 they get 349.
    main.resize(500, 600); // the panes would fall below 300: the sidebar narrows first
    QApplication::processEvents();
    EXPECT_EQ(sidebar->width(), 150);
    main.setSizes({400, 99});
    EXPECT_LE(sidebar->width(), 300);
    main.setSideViewShown(false);
    EXPECT_FALSE(main.hasSideView());
    // Hiding the sidebar keeps it at index 0 of the splitter.
    EXPECT_EQ(main.widget(0), sidebar);
    EXPECT_EQ(main.minimumWidth(), 1); // an empty container, no sidebar
}

} // namespace
