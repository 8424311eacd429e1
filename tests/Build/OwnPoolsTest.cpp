// Qt Gui hands pieces of its fills, conversions and smooth scales to QThreadPool::globalInstance()
// and waits for them, so long work of ours on that pool stalls painting. Every kind of work runs
// on a pool of its owner's (platform::WorkerPool); this check reads src/ and fails on code
// that starts work on Qt's global pool, directly or through QtConcurrent (whose run() takes
// that pool unless told otherwise; a pool of ours is a WorkerPool).

#include "SourceScan.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The code of a line, without a // comment (string literals holding "//" are not of concern
// here).
std::string codeOf(const std::string& line)
{
    const auto comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

bool startsGlobalWork(const std::string& code)
{
    // Telling the pool apart from others starts nothing.
    static const std::regex compared(
        R"re([=!]=\s*QThreadPool\s*::\s*globalInstance\s*\(\s*\)|QThreadPool\s*::\s*globalInstance\s*\(\s*\)\s*[=!]=)re");
    static const std::regex global(R"re(QThreadPool\s*::\s*globalInstance\s*\()re");
    static const std::regex concurrent(R"re(QtConcurrent\s*::\s*run\s*\()re");
    const std::string used = std::regex_replace(code, compared, "");
    return std::regex_search(used, global) || std::regex_search(used, concurrent);
}

} // namespace

TEST(OwnPoolsTest, NothingOfOursStartsWorkOnQtsGlobalPool)
{
    const fs::path source = fs::path(TARNIX_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(source)) << source;
    const SourceScan scan = SourceScan::of(
        source, [](const std::string& line) { return startsGlobalWork(codeOf(line)); });
    ASSERT_GT(scan.files, 100) << "the sources of src/ were not found";
    EXPECT_TRUE(scan.found.empty()) << "work started on Qt's global pool:" << scan.text();
}

TEST(OwnPoolsTest, TheCheckSeesWhatItLooksFor)
{
    EXPECT_TRUE(startsGlobalWork("QThreadPool::globalInstance()->start(work);"));
    EXPECT_TRUE(startsGlobalWork("auto f = QtConcurrent::run([] { work(); });"));
    EXPECT_TRUE(startsGlobalWork("QtConcurrent::run(&work, 1);"));
    EXPECT_FALSE(startsGlobalWork("m_pool.run([] { work(); });"));
    EXPECT_FALSE(startsGlobalWork("return this == QThreadPool::globalInstance();"));
    EXPECT_TRUE(startsGlobalWork("if (QThreadPool::globalInstance()->start(work) == x)"));
    EXPECT_FALSE(startsGlobalWork(codeOf("pool.run(work); // not QThreadPool::globalInstance()")));
}
