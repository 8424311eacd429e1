#include "Platform/Runtime/StandardLocations.h"

#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>

// $HOME as the session sets it wins; the account's entry serves only when it is unusable.
TEST(StandardLocationsTest, HomeFollowsTheSessionThenTheAccount)
{
    const auto account = [] { return QStringLiteral("/home/account"); };
    const struct {
        QByteArray variable;
        QString home;
    } cases[] = {
        {"/srv/elsewhere", "/srv/elsewhere"},
        {"/srv/elsewhere/", "/srv/elsewhere"},
        {"", "/home/account"},
        {"relative/home", "/home/account"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::homeFolderFrom(c.variable, account), c.home) << c.variable.constData();
}
