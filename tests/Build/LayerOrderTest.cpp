// The source folders form layers, and a file may include only from its own layer or below:
// Platform <- Extension <- Core <- Model <- Services <- Operations <- App, SpaceView, PathView,
// Workspace, Sidebar, Trash, Tools, Launcher <- UI.
// Any folder named UI lies above all others; the sub-folders of Platform may include each other.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;   // relative to src/, e.g. "Model/VKLFileEntry.cpp"
    std::string target; // the included file, relative to src/
};

bool operator<(const Include& a, const Include& b)
{
    return std::tie(a.file, a.target) < std::tie(b.file, b.target);
}

// The layer of a file relative to src/; absent for a file outside the layers.
std::optional<int> layerOf(const std::string& file)
{
    static const std::map<std::string, int> layers = {
        {"Platform", 0},   {"Extension", 1}, {"Core", 2},    {"Model", 3},    {"Services", 4},
        {"Operations", 5}, {"App", 6},       {"Tools", 6},   {"Launcher", 6}, {"SpaceView", 6},
        {"PathView", 6},   {"Workspace", 6}, {"Sidebar", 6},  {"Trash", 6},
    };
    const fs::path path(file);
    for (const auto& part : path.parent_path()) {
        if (part == "UI")
            return 7;
    }
    if (path.parent_path().empty())
        return 7; // main.cpp builds the whole program
    const auto found = layers.find(path.begin()->string());
    if (found == layers.end())
        return std::nullopt;
    return found->second;
}

// The includes of one file, resolved as the compiler does: beside the file first, then from
// src/. Includes of files outside src/ (Qt, the system, generated files) are left out.
std::vector<Include> includesOf(const fs::path& source, const std::string& file)
{
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> includes;
    std::ifstream in(source / file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, match, includeLine))
            continue;
        const fs::path beside = (fs::path(file).parent_path() / match[1].str()).lexically_normal();
        if (fs::exists(source / beside))
            includes.push_back({file, beside.generic_string()});
        else if (fs::exists(source / match[1].str()))
            includes.push_back(
                {file, fs::path(match[1].str()).lexically_normal().generic_string()});
    }
    return includes;
}

std::vector<Include> allIncludes(const fs::path& source)
{
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::string file = entry.path().lexically_relative(source).generic_string();
        for (Include& include : includesOf(source, file))
            includes.push_back(std::move(include));
    }
    return includes;
}

bool pointsUp(const Include& include)
{
    const auto from = layerOf(include.file);
    const auto to = layerOf(include.target);
    return from && to && *to > *from;
}

std::string listed(const std::set<Include>& includes)
{
    std::string text;
    for (const Include& include : includes)
        text += "\n  " + include.file + " includes " + include.target;
    return text;
}

} // namespace

TEST(LayerOrderTest, FilesIncludeOnlyFromTheirLayerOrBelow)
{
    const fs::path source = fs::path(TARNIX_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(source)) << source;
    const std::vector<Include> includes = allIncludes(source);
    ASSERT_GT(includes.size(), 100u) << "the includes of src/ were not found";

    std::set<Include> upward;
    for (const Include& include : includes) {
        if (pointsUp(include))
            upward.insert(include);
    }
    EXPECT_TRUE(upward.empty()) << "includes against the layer order:" << listed(upward);
}

TEST(LayerOrderTest, TheOrderAsTheCheckSeesIt)
{
    const struct {
        Include include;
        bool up;
    } cases[] = {
        {{"Model/VKLFileEntry.cpp", "Core/VKLConf.h"}, false},
        {{"Model/VKLFileEntry.cpp", "Model/VKLFileEntry.h"}, false},
        {{"Extension/PathString.cpp", "Core/VKLDataCenter.h"}, true},
        {{"Platform/Files/Trash.cpp", "Platform/Runtime/MainThread.h"}, false},
        {{"Platform/Runtime/MainThread.cpp", "Platform/Files/Trash.h"}, false},
        {{"Platform/Files/Trash.cpp", "Extension/PathString.h"}, true},
        {{"Operations/VKLFileOperation.cpp", "UI/Basic/Style.h"}, true},
        {{"Tools/Tool.cpp", "Tools/UI/ToolWindow.h"}, true},
        {{"Tools/UI/ToolWindow.cpp", "Launcher/Launcher.h"}, false},
        {{"App/UI/Window.cpp", "UI/Basic/Style.h"}, false},
        {{"UI/Basic/Style.cpp", "Operations/VKLFileOperation.h"}, false},
        {{"main.cpp", "UI/Basic/Style.h"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointsUp(c.include), c.up) << c.include.file << " includes " << c.include.target;
    }
}
