/*
 * Checks what reaches the usage reporter when a page view is recorded, using a reporter that keeps
 * its hits for inspection.
 */
#include "Core/VKLAnalytics.h"

#include "Support/RecordingUsageReporter.h"
#include "Support/TarnixTest.h"

namespace {

using tarnix::test::installRecordingReporter;

class VKLAnalyticsTest : public tarnix::test::TarnixTest {};

TEST_F(VKLAnalyticsTest, AScreenViewIsOneHitNamedByCd)
{
    auto& reporter = installRecordingReporter();
    EXPECT_TRUE(VKLAnalytics::shared().on());
    // The extra parameters carry their own cd to provoke a clash: the page name wins over "other",
    // while dr passes through unchanged.
    VKLAnalytics::shared().pageView(QStringLiteral("VKLTagViewController"),
                                    {{QStringLiteral("cd"), QStringLiteral("other")},
                                     {QStringLiteral("dr"), QStringLiteral("x")}});
    ASSERT_EQ(reporter.hits.size(), 1u);
    EXPECT_EQ(reporter.hits[0].type, QStringLiteral("screenview"));
    const QMap<QString, QString> expected{
        {QStringLiteral("cd"), QStringLiteral("VKLTagViewController")},
        {QStringLiteral("dr"), QStringLiteral("x")}};
    EXPECT_EQ(reporter.hits[0].params, expected);
}

TEST_F(VKLAnalyticsTest, NothingIsSentWhileOffOrWithoutAReporter)
{
    VKLAnalytics::shared().pageView(QStringLiteral("Early")); // no reporter yet: dropped
    auto& reporter = installRecordingReporter();
    VKLAnalytics::shared().setOn(false);
    VKLAnalytics::shared().pageView(QStringLiteral("Off"));
    EXPECT_TRUE(reporter.hits.empty());
    VKLAnalytics::shared().setOn(true);
    VKLAnalytics::shared().pageView(QStringLiteral("On"));
    // Comparing the whole list shows that dropped views are not queued: neither Early, sent before
    // a reporter existed, nor Off turns up once sending is possible again.
    EXPECT_EQ(reporter.screenNames(), QStringList{QStringLiteral("On")});
}

} // namespace
