#include "SpaceView/VKLNodeTreeReader.h"

#include "Platform/Files/OwnTemporaries.h"
#include "Support/TarnixTest.h"

namespace tarnix::test {
namespace {

class VKLNodeTreeReaderTest : public TarnixTest {};

// A change notice about our own part file (a copy writing) never puts it into a pane, even with
// hidden files shown; a file beside it is read as usual.
TEST_F(VKLNodeTreeReaderTest, OurOwnPartFilesAreReadAsAbsent)
{
    const QString part = path("f/") + platform::OwnTemporaries::newPartName();
    writeFile(part, "half");
    writeFile(path("f/.hidden-note"), "mine");
    const auto items =
        VKLNodeTreeReader::readPaths({part, path("f/.hidden-note")}, true, VKLSortOptions{});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].created);
    EXPECT_FALSE(items[0].attributes.exists);
    EXPECT_TRUE(items[1].created);
}

} // namespace
} // namespace tarnix::test
