#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The checks that read the project's own sources: every line of the .h and .cpp files below a
// folder that a test picks, reported as "file:line: text" relative to that folder.
struct SourceScan {
    int files = 0;
    std::vector<std::string> found;

    // `skip` leaves a file out (a check's own file, which names what it looks for).
    static SourceScan of(const std::filesystem::path& folder,
                         const std::function<bool(const std::string& line)>& matches,
                         const std::filesystem::path& skip = {})
    {
        namespace fs = std::filesystem;
        SourceScan scan;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp") ||
                (!skip.empty() && entry.path().filename() == skip))
                continue;
            ++scan.files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (matches(line))
                    scan.found.push_back(entry.path().lexically_relative(folder).generic_string() +
                                         ":" + std::to_string(number) + ": " + line);
            }
        }
        return scan;
    }

    std::string text() const
    {
        std::string text;
        for (const std::string& place : found)
            text += "\n  " + place;
        return text;
    }
};
