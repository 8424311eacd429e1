// The source folders form ordered layers, and a file may include only from its own folder or
// from a lower layer; folders that share a layer never include each other. Each feature keeps
// its logic in src/<Feature>/ and its widgets in src/UI/<Feature>/, and every widget folder lies
// above all logic. The order, lowest first:
//   Platform < Extension < Core < Model < Services < Operations < Vocabulary, Preview, Trash
//   < App, PathView, Sidebar, Launcher, SpaceView, Workspace < Tools
//   < UI/Basic < UI/Services, UI/PathView, UI/Operations, UI/Preview, UI/Launcher
//   < UI/Vocabulary, UI/Preferences < UI/Tools, UI/Sidebar < UI/SpaceView < UI/Workspace
//   < UI/App < main.cpp
// Sub-folders belong to their folder (Platform/Files is Platform), except one named UI below a
// feature: widgets go to UI/<Feature>, so such a folder, like any folder the order does not
// name, fails the check.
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

// The layer of each folder of the order; a higher layer may include a lower one.
const std::map<std::string, int>& layers()
{
    static const std::map<std::string, int> layers = {
        {"Platform", 0},      {"Extension", 1},      {"Core", 2},
        {"Model", 3},         {"Services", 4},       {"Operations", 5},
        {"Vocabulary", 6},    {"Preview", 6},        {"Trash", 6},
        {"App", 7},           {"PathView", 7},       {"Sidebar", 7},
        {"Launcher", 7},      {"SpaceView", 7},      {"Workspace", 7},
        {"Tools", 8},         {"UI/Basic", 9},       {"UI/Services", 10},
        {"UI/PathView", 10},  {"UI/Operations", 10}, {"UI/Preview", 10},
        {"UI/Launcher", 10},  {"UI/Vocabulary", 11}, {"UI/Preferences", 11},
        {"UI/Tools", 12},     {"UI/Sidebar", 12},    {"UI/SpaceView", 13},
        {"UI/Workspace", 14}, {"UI/App", 15},        {"", 16},
    };
    return layers;
}

// The folder a file belongs to for the order ("Platform", "UI/SpaceView"; "" for the files at
// the top of src/), absent for a file outside every known folder.
std::optional<std::string> folderOf(const std::string& file)
{
    std::vector<std::string> parts;
    for (const auto& part : fs::path(file))
        parts.push_back(part.string());
    if (parts.size() == 1)
        return std::string();
    std::string folder = parts[0];
    size_t inner = 1;
    if (folder == "UI") {
        if (parts.size() == 2)
            return std::nullopt;
        folder += "/" + parts[1];
        inner = 2;
    }
    for (size_t i = inner; i + 1 < parts.size(); ++i) {
        if (parts[i] == "UI")
            return std::nullopt;
    }
    if (!layers().contains(folder))
        return std::nullopt;
    return folder;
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

// Whether an include breaks the order; includes from or to a file outside the known folders
// are the other check's to report.
bool breaksOrder(const Include& include)
{
    const auto from = folderOf(include.file);
    const auto to = folderOf(include.target);
    if (!from || !to || *from == *to)
        return false;
    return layers().at(*to) >= layers().at(*from);
}

std::string listed(const std::set<Include>& includes)
{
    std::string text;
    for (const Include& include : includes)
        text += "\n  " + include.file + " includes " + include.target;
    return text;
}

} // namespace

TEST(LayerOrderTest, FilesIncludeOnlyFromTheirFolderOrALowerLayer)
{
    const fs::path source = fs::path(TARNIX_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(source)) << source;
    const std::vector<Include> includes = allIncludes(source);
    ASSERT_GT(includes.size(), 100u) << "the includes of src/ were not found";

    std::set<Include> against;
    for (const Include& include : includes) {
        if (breaksOrder(include))
            against.insert(include);
    }
    EXPECT_TRUE(against.empty()) << "includes against the layer order:" << listed(against);
}

TEST(LayerOrderTest, EverySourceLiesInAFolderOfTheOrder)
{
    const fs::path source = fs::path(TARNIX_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(source)) << source;
    std::string strays;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const auto extension = entry.path().extension();
        const bool hidden = entry.path().filename().string().starts_with(".");
        if (!entry.is_regular_file() || hidden || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::string file = entry.path().lexically_relative(source).generic_string();
        if (!folderOf(file))
            strays += "\n  " + file;
    }
    EXPECT_TRUE(strays.empty()) << "files in no folder of the order (a new feature is added to "
                                   "the order here; widgets go to UI/<Feature>):"
                                << strays;
}

TEST(LayerOrderTest, TheOrderAsTheCheckSeesIt)
{
    const struct {
        Include include;
        bool breaks;
    } cases[] = {
        {{"Model/VKLFileEntry.cpp", "Core/VKLConf.h"}, false},
        {{"Model/VKLFileEntry.cpp", "Model/VKLFileEntry.h"}, false},
        {{"Extension/PathString.cpp", "Core/VKLDataCenter.h"}, true},
        {{"Platform/Files/Trash.cpp", "Platform/Runtime/MainThread.h"}, false},
        {{"Platform/Runtime/MainThread.cpp", "Platform/Files/Trash.h"}, false},
        {{"Platform/Files/Trash.cpp", "Extension/PathString.h"}, true},
        {{"Services/Painting/VKLDateText.cpp", "Services/VKLIconKeys.h"}, false},
        {{"Operations/VKLFileOperation.cpp", "UI/Basic/Style.h"}, true},
        {{"SpaceView/VKLSpaceContent.cpp", "Vocabulary/VKLActionType.h"}, false},
        {{"Vocabulary/VKLMenuDescription.h", "SpaceView/VKLSpaceContent.h"}, true},
        // Features of one layer stay apart; a higher one may use a lower one.
        {{"SpaceView/VKLSpaceContent.cpp", "App/VKLAppMenus.h"}, true},
        {{"Workspace/VKLToolbarPane.h", "SpaceView/VKLSpaceContent.h"}, true},
        {{"Tools/VKLSearchResultsContent.h", "SpaceView/VKLSpaceContent.h"}, false},
        {{"SpaceView/VKLSpaceContent.cpp", "Tools/VKLSearchQuery.h"}, true},
        // Every widget folder lies above all logic, and the widget folders are ordered too.
        {{"UI/Tools/VKLSearchController.cpp", "Tools/VKLSearchQuery.h"}, false},
        {{"UI/Basic/Style.cpp", "Tools/VKLSearchQuery.h"}, false},
        {{"Tools/VKLSearchQuery.cpp", "UI/Basic/Style.h"}, true},
        {{"UI/SpaceView/VKLSpaceView.cpp", "UI/Tools/VKLFileHashController.h"}, false},
        {{"UI/Tools/VKLSearchController.cpp", "UI/SpaceView/VKLSpaceView.h"}, true},
        {{"UI/Sidebar/VKLTarnixSidebarView.cpp", "UI/Tools/VKLSearchController.h"}, true},
        {{"UI/Workspace/VKLToolbar.cpp", "UI/SpaceView/VKLSpaceView.h"}, false},
        {{"UI/SpaceView/VKLSpaceView.cpp", "UI/Workspace/VKLToolbar.h"}, true},
        {{"UI/App/VKLAppDelegate.cpp", "UI/Workspace/VKLToolbar.h"}, false},
        {{"main.cpp", "UI/App/VKLAppDelegate.h"}, false},
        // Outside the order: the other check reports these files.
        {{"Tools/UI/ToolWindow.cpp", "UI/SpaceView/VKLSpaceView.h"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(breaksOrder(c.include), c.breaks)
            << c.include.file << " includes " << c.include.target;
    }
}

TEST(LayerOrderTest, FoldersOutsideTheOrderAreTold)
{
    const struct {
        std::string file;
        std::optional<std::string> folder;
    } cases[] = {
        {"main.cpp", ""},
        {"Platform/Desktop/Clipboard.h", "Platform"},
        {"UI/SpaceView/VKLSpaceView.h", "UI/SpaceView"},
        {"Gadgets/VKLGadget.h", std::nullopt},
        {"UI/Gadgets/VKLGadget.h", std::nullopt},
        {"UI/VKLStray.h", std::nullopt},
        {"Tools/UI/VKLSearchController.h", std::nullopt},
        {"Services/Painting/UI/VKLPainter.h", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderOf(c.file), c.folder) << c.file;
}
