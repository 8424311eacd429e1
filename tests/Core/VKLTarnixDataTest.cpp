/*
 * Checks the JSON form of a saved window: a full record must come back equal, and damaged text
 * must be refused as a whole with a reason. Numbers that are well formed but out of range are a
 * separate matter. They still decode, and the valid... getters then answer with nothing, so that a
 * caller has no index to use.
 */
#include "Core/VKLTarnixData.h"

#include <gtest/gtest.h>

namespace {

// Sets the window's fields and two of the panes, so that a field lost in encoding or decoding
// shows up as a difference in the round trip.
VKLTarnixData fullRecord()
{
    VKLSpaceData pane;
    pane.viewType = 3;
    pane.lod = 2;
    pane.histories = {"/home/u", "/home/u/Documents"};
    pane.historyIndex = 1;
    pane.root = "/home/u/Documents";
    pane.sortColumn = "Name";
    pane.sortAscend = true;
    pane.sortFoldersOnTop = false;
    pane.startPath = "/home/u";
    pane.expands = QStringList{"/home/u/Documents/a"};
    pane.selections = QStringList{"/home/u/Documents/b.txt"};
    pane.visibleColumns = QStringList{"Name", "Size"};
    pane.columnWidths = QMap<QString, double>{{"Name", 240.5}, {"Size", 80}};

    VKLTarnixData data;
    data.frame = QRectF(10, 20, 1280, 960.5);
    data.hotkey = "ctrl+cmd+f";
    data.fullscreen = false;
    data.pinTop = true;
    data.sidebarWidth = 180;
    data.layoutId = 4;
    data.layoutFactors = QList<double>{0.5, 0.25};
    data.hiddenVisible = true;
    data.panes[0] = pane;
    // The same pane is reused with another root, to tell the two apart in rootPaths. The slot
    // between them, panes[1], stays unset.
    pane.root = "tag:Red";
    data.panes[2] = pane;
    return data;
}

} // namespace

TEST(VKLTarnixDataTest, AFullRecordSurvivesARoundTripInCompactJson)
{
    const VKLTarnixData data = fullRecord();
    const QByteArray json = data.encode();
    EXPECT_FALSE(json.contains('\n'));
    // Unset values are left out instead of being written as null, and the unset pane has no vd2
    // entry.
    EXPECT_FALSE(json.contains("null"));
    EXPECT_FALSE(json.contains("vd2"));
    QString error;
    auto decoded = VKLTarnixData::decode(json, &error);
    ASSERT_TRUE(decoded) << qPrintable(error);
    EXPECT_EQ(*decoded, data);
    // The roots come in pane order, with the unset pane skipped; a root need not be a file path.
    EXPECT_EQ(decoded->rootPaths(), (QStringList{"/home/u/Documents", "tag:Red"}));
}

TEST(VKLTarnixDataTest, DamagedFilesAreUnreadableAsAWhole)
{
    // The frame alone makes a readable record. The cases below add one thing to it or damage it: a
    // null counts as unset and a layout of 99 is accepted, but a wrong type, a fraction, a missing
    // root or a number such as 1e30 refuses everything.
    const char* frameOnly = R"({"frame":[[0,0],[0,0]]})";
    const struct {
        const char* json;
        bool readable;
    } cases[] = {
        {frameOnly, true},
        {R"({"frame":[[0,0],[0,0]],"hiddenVisible":null})", true},
        {R"({"frame":[[0,0],[0,0]],"layoutId":99})", true},
        {"{ not json", false},
        {"[]", false},
        {R"({"hotkey":"x"})", false},
        {R"({"frame":[[0,0]]})", false},
        {R"({"frame":[[0,0],[0,"a"]]})", false},
        {R"({"frame":[[0,0],[0,0]],"layoutId":1.5})", false},
        {R"({"frame":[[0,0],[0,0]],"layoutId":1e30})", false},
        {R"({"frame":[[0,0],[0,0]],"pinTop":1})", false},
        {R"({"frame":[[0,0],[0,0]],"vd1":{"viewType":2,"histories":[],"historyIndex":0}})", false},
        {R"({"frame":[[0,0],[0,0]],"vd1":{"viewType":"2","histories":[],"historyIndex":0,"root":"/"}})",
         false},
        {R"({"frame":[[0,0],[0,0]],"vd1":{"viewType":2,"histories":[1],"historyIndex":0,"root":"/"}})",
         false},
        {R"({"frame":[[0,0],[0,0]],"vd1":{"viewType":2,"histories":[],"historyIndex":0,"root":"/","columnWidths":{"Name":"x"}}})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        QString error;
        auto decoded = VKLTarnixData::decode(c.json, &error);
        EXPECT_EQ(decoded.has_value(), c.readable);
        // An error text is given exactly when decoding fails.
        EXPECT_EQ(error.isEmpty(), c.readable);
    }
    // The error pointer may be null.
    auto onlyFrame = VKLTarnixData::decode(frameOnly, nullptr);
    ASSERT_TRUE(onlyFrame);
    EXPECT_TRUE(onlyFrame->rootPaths().isEmpty());
    EXPECT_FALSE(onlyFrame->hiddenVisible.has_value());
}

TEST(VKLTarnixDataTest, OutOfRangeNumbersStayReadableButNeverIndex)
{
    VKLTarnixData data;
    VKLSpaceData pane;
    // With one entry in the history, 0 is the only index that can be valid.
    pane.histories = {"/a"};
    const struct {
        qint64 layout;
        qint64 viewType;
        qint64 historyIndex;
        bool valid;
    } cases[] = {
        {0, 0, 0, true},
        {11, 3, 0, true},
        {12, 4, 1, false},
        {-1, -1, -1, false},
    };
    // The rows sit on both sides of each limit: layouts 0 to 11 and view types 0 to 3 are valid,
    // 12 and 4 are not, and -1 is refused for all three.
    for (const auto& c : cases) {
        data.layoutId = c.layout;
        pane.viewType = c.viewType;
        pane.historyIndex = c.historyIndex;
        EXPECT_EQ(data.validLayoutId().has_value(), c.valid);
        EXPECT_EQ(pane.validViewType().has_value(), c.valid);
        EXPECT_EQ(pane.validHistoryIndex().has_value(), c.valid);
    }
}
