// docs/ARCHITECTURE.md is the map a newcomer reads first: every file or folder it names in
// backticks must be there. A path counts when its first part is a folder of the repository or
// of src/ (`UI/SpaceView`, `tests/Build/LayerOrderTest`, `Platform/Files/SparePartFile`); it
// may name a class (its .h or .cpp) or be written from src/ or docs/. A bare file name
// (`Opening.h`) must be the name of some file of the sources.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = TARNIX_SOURCE_DIR;

std::set<std::string> folderNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory())
            names.insert(entry.path().filename().string());
    }
    return names;
}

bool someSourceIsNamed(const std::string& name)
{
    for (const char* top : {"src", "tests", "docs", "scripts", "bench", "fuzz", "resources"}) {
        if (!fs::is_directory(kRoot / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
            if (entry.path().filename() == name)
                return true;
        }
    }
    return false;
}

bool pathIsThere(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    for (const fs::path base : {kRoot, kRoot / "src", kRoot / "docs"}) {
        for (const char* ending : {"", ".h", ".cpp"}) {
            if (fs::exists(base / (path + ending)))
                return true;
        }
    }
    return false;
}

// The backticked names of `text` that look like the repository's own paths and are not there.
std::vector<std::string> missingPaths(const std::string& text)
{
    std::set<std::string> roots = folderNames(kRoot);
    roots.merge(folderNames(kRoot / "src"));
    static const std::regex quoted("`([^`\n]+)`");
    static const std::regex plainPath("[A-Za-z0-9_./-]+");
    static const std::regex fileName("[A-Za-z0-9_-][A-Za-z0-9_.-]*\\.(h|cpp|md|txt)");
    std::vector<std::string> missing;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (!std::regex_match(name, plainPath))
            continue;
        const auto slash = name.find('/');
        if (slash != std::string::npos) {
            if (roots.count(name.substr(0, slash)) && !pathIsThere(name))
                missing.push_back(name);
        } else if (std::regex_match(name, fileName) && !someSourceIsNamed(name)) {
            missing.push_back(name);
        }
    }
    return missing;
}

std::string join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

} // namespace

TEST(ArchitectureMapTest, EveryPathTheMapNamesIsThere)
{
    std::ifstream file(kRoot / "docs" / "ARCHITECTURE.md");
    ASSERT_TRUE(file) << "docs/ARCHITECTURE.md cannot be read";
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<std::string> missing = missingPaths(text.str());
    EXPECT_TRUE(missing.empty()) << "docs/ARCHITECTURE.md names what the repository lacks:"
                                 << join(missing);
}

TEST(ArchitectureMapTest, TheCheckSeesWhatItLooksFor)
{
    const struct {
        const char* text;
        std::vector<std::string> missing;
    } cases[] = {
        {"`src/main.cpp`, `UI/SpaceView`, `Model/VKLFileEntry`, `tests/Build/LayerOrderTest`", {}},
        {"`DECISIONS.md` and `LayerOrderTest.cpp`", {}},
        {"`UI/SpaceView/VKLNoSuchView.h` and `Core/Gone`",
         {"UI/SpaceView/VKLNoSuchView.h", "Core/Gone"}},
        {"`NoSuchNotes.md`", {"NoSuchNotes.md"}},
        // Not the repository's paths: a trash's folder, a pattern, a URL scheme, words.
        {"`expunged/`, `UI/<Feature>`, `trash:`, `files`, `.h`", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(missingPaths(each.text), each.missing) << each.text;
}
