#pragma once

#include <QTest>
#include <gtest/gtest.h>

// Waits, with events running, until the condition holds, then checks it as GoogleTest does, so a
// wait that runs out fails the case and shows what was seen. Qt Test's QTRY_ macros report to a
// runner GoogleTest never reads: a failed wait of theirs leaves the case passing.
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                     \
    do {                                                                                           \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);                       \
        EXPECT_EQ(actual, expected);                                                               \
    } while (false)

#define ASSERT_EVENTUALLY(condition)                                                               \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition
