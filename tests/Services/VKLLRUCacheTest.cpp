/*
 * Checks which key a full cache drops and how reads and writes change the order. Both get() on a
 * present key and set() move that key to the front, and a new key beyond the capacity pushes out
 * the one at the back.
 */
#include "Services/VKLLRUCache.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using Cache = VKLLRUCache<QString, quint64>;

QString key(int i)
{
    return QStringLiteral("/folder/%1").arg(i);
}

TEST(VKLLRUCacheTest, TheLeastRecentlyUsedKeyGoesFirst)
{
    for (const bool readOldest : {false, true}) {
        SCOPED_TRACE(readOldest ? "oldest read before the 51st key" : "no reads");
        Cache cache(50);
        for (int i = 0; i < 50; ++i)
            cache.set(key(i), i);
        if (readOldest) {
            EXPECT_EQ(cache.get(key(0)), 0u);
        }
        // The 51st key exceeds the capacity of 50. Without reads key 0 is the oldest and goes;
        // once key 0 has been read, key 1 is the oldest instead.
        cache.set(key(50), 50);
        EXPECT_EQ(cache.size(), 50);
        const int evicted = readOldest ? 1 : 0;
        for (int i = 0; i <= 50; ++i)
            EXPECT_EQ(cache.get(key(i)).has_value(), i != evicted) << i;
    }
}

TEST(VKLLRUCacheTest, SettingAnExistingKeyReplacesItWithoutEvicting)
{
    Cache cache(3);
    cache.set(key(1), 1);
    cache.set(key(2), 2);
    cache.set(key(3), 3);
    // The cache is full here, but replacing a value needs no room: the size stays 3 and key 1
    // moves to the front.
    cache.set(key(1), 10);
    EXPECT_EQ(cache.size(), 3);
    EXPECT_EQ(cache.order().description(), "[/folder/1, /folder/3, /folder/2]");

    // A miss must leave the order alone.
    EXPECT_FALSE(cache.get(key(9)));
    EXPECT_EQ(cache.order().description(), "[/folder/1, /folder/3, /folder/2]");
    EXPECT_EQ(cache.get(key(2)), 2u);
    EXPECT_EQ(cache.get(key(1)), 10u);
    EXPECT_EQ(cache.order().description(), "[/folder/1, /folder/2, /folder/3]");

    cache.set(key(4), 4); // evicts 3, now the least recently used
    EXPECT_FALSE(cache.get(key(3)));
    EXPECT_EQ(cache.order().description(), "[/folder/4, /folder/1, /folder/2]");
}

} // namespace
