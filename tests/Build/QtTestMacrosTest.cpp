// The suites run under GoogleTest. Qt Test's checking macros (QVERIFY, QCOMPARE, the QTRY_ waits,
// QFAIL, QSKIP, QEXPECT_FAIL) report to Qt Test's own runner, which GoogleTest never reads: a
// failure of theirs returns from the case and leaves it passing. This check reads tests/ and
// fails on any use; waits go through Support/Eventually.h or QTest::qWaitFor under a
// GoogleTest assertion.

#include "SourceScan.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool usesQtTestCheck(const std::string& line)
{
    const auto comment = line.find("//");
    const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
    static const std::regex check(
        R"re(\b(QVERIFY2?|QCOMPARE|QTRY_[A-Z_]+|QFAIL|QSKIP|QEXPECT_FAIL)\s*\()re");
    return std::regex_search(code, check);
}

} // namespace

TEST(QtTestMacrosTest, NoCaseChecksThroughQtTestsOwnRunner)
{
    const fs::path tests = fs::path(TARNIX_SOURCE_DIR) / "tests";
    ASSERT_TRUE(fs::is_directory(tests)) << tests;
    const SourceScan scan = SourceScan::of(tests, usesQtTestCheck, fs::path(__FILE__).filename());
    ASSERT_GT(scan.files, 100) << "the sources of tests/ were not found";
    EXPECT_TRUE(scan.found.empty())
        << "Qt Test checks whose failures GoogleTest never sees:" << scan.text();
}

TEST(QtTestMacrosTest, TheCheckSeesWhatItLooksFor)
{
    EXPECT_TRUE(usesQtTestCheck("    QTRY_COMPARE(model.rowCount(), 3);"));
    EXPECT_TRUE(usesQtTestCheck("QVERIFY(window.isVisible());"));
    EXPECT_TRUE(usesQtTestCheck("QVERIFY2(ok, \"why\");"));
    EXPECT_TRUE(usesQtTestCheck("QTRY_VERIFY_WITH_TIMEOUT(done, 100);"));
    EXPECT_FALSE(usesQtTestCheck("ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));"));
    EXPECT_FALSE(usesQtTestCheck("EXPECT_EVENTUALLY_EQ(kind(), QString(\"Pipe\"));"));
    EXPECT_FALSE(usesQtTestCheck("// unlike QVERIFY(x), this reaches GoogleTest"));
}
