/*
 * Drives a store of typed values kept in a JSON file, mostly by writing through one store and
 * reading the result with a second store or straight from the file. Values must reach the file by
 * the time a store is destroyed or flushed, also when two threads write together. Content the
 * store cannot use is treated with care: a damaged file is set aside, unreadable members survive a
 * rewrite, and a special file is not read.
 */
#include "Platform/Runtime/SettingsStore.h"

#include "Platform/FileTestHelpers.h"
#include "Support/LogCapture.h"
#include "Support/TarnixTest.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <atomic>
#include <thread>

using platform::SettingsStore;
using tarnix::test::TarnixTest;

class SettingsStoreTest : public TarnixTest {};

TEST_F(SettingsStoreTest, EveryKindSurvivesARoundTripWithItsKind)
{
    const QDateTime when = QDateTime::fromString("2026-03-04T05:06:07.089Z", Qt::ISODateWithMs);
    const QVariantMap map{{"a", QString("x")}, {"n", 3}};
    // The kind is the type expected after reading, which can differ from the one stored: an int
    // comes back as LongLong and a string list as a QVariantList. The value of "big" is 2^53 + 1,
    // which a double cannot hold, so a detour through one would change it. 12.0 must stay a Double
    // although it has no fraction.
    const struct {
        const char* key;
        QVariant value;
        QMetaType::Type kind;
    } cases[] = {
        {"bool", true, QMetaType::Bool},
        {"int", 42, QMetaType::LongLong},
        {"big", Q_INT64_C(9007199254740993), QMetaType::LongLong},
        {"double", 12.0, QMetaType::Double},
        {"string", QString("héllo"), QMetaType::QString},
        {"date", when, QMetaType::QDateTime},
        {"data", QByteArray("\x00\x01\xff", 3), QMetaType::QByteArray},
        {"strings", QStringList{"a", "b"}, QMetaType::QVariantList},
        {"map", map, QMetaType::QVariantMap},
    };
    const QString file = path("defaults.json");
    {
        // The end of this block destroys the store, and by then the values have to be in the file.
        SettingsStore store(file);
        for (const auto& c : cases)
            store.setObject(c.key, c.value);
    }
    SettingsStore reread(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto value = reread.object(c.key);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->typeId(), c.kind);
    }
    EXPECT_EQ(reread.object("big")->toLongLong(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(reread.object("date")->toDateTime(), when);
    EXPECT_EQ(reread.object("data")->toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(reread.object("strings")->toStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(reread.object("map")->toMap().value("n").toLongLong(), 3);
}

TEST_F(SettingsStoreTest, RemoveMakesTheKeyAbsentAndUnsupportedKindsAreRefused)
{
    SettingsStore store(path("defaults.json"));
    store.setObject("k", 1);
    store.removeObject("k");
    EXPECT_FALSE(store.object("k").has_value());
    // The key was removed above, so no older value can hide that the point was refused.
    store.setObject("k", QVariant::fromValue(QPointF(1, 2)));
    EXPECT_FALSE(store.object("k").has_value());
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const QString file = path("defaults.json");
    writeFile(file, "{ not json");
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.keys().isEmpty());
        store.setObject("k", true);
    }
    // The damaged text has to be found unchanged beside the original, because the new store has
    // already written its own content under the old name.
    QFile aside(file + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{ not json"));
    EXPECT_TRUE(SettingsStore(file).object("k").has_value());
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheTestsConfigFolder)
{
    EXPECT_EQ(SettingsStore::shared().filePath(), home() + "/.config/Tarnix/defaults.json");
}

// Two threads set a value each and flush at the same moment: whichever write lands last must
// hold both values.
TEST_F(SettingsStoreTest, TwoThreadsThatSetAndFlushLoseNothing)
{
    const QString file = path("defaults.json");
    SettingsStore store(file);
    int lost = 0;
    for (int round = 0; round < 60; ++round) {
        // Each thread spins until both have arrived, so that the calls overlap closely. The keys
        // are new in each round, so a value lost in one round is not covered by a later one.
        std::atomic<int> ready{0};
        auto writer = [&](const QString& key) {
            ++ready;
            while (ready < 2) {
            }
            store.setObject(key, round);
            store.flush();
        };
        const QString a = QStringLiteral("a%1").arg(round);
        const QString b = QStringLiteral("b%1").arg(round);
        std::thread first(writer, a);
        std::thread second(writer, b);
        first.join();
        second.join();
        // Both flushes have returned after the joins, so the file must already hold both keys.
        const QJsonObject root = QJsonDocument::fromJson(tarnix::test::contentsOf(file)).object();
        lost += int(!root.contains(a)) + int(!root.contains(b));
    }
    EXPECT_EQ(lost, 0);
}

TEST_F(SettingsStoreTest, MembersTheStoreCannotReadAreKeptVerbatim)
{
    const QString file = path("defaults.json");
    writeFile(file, R"({"number": {"type": "integer", "value": 5},
                        "colour": {"type": "colour", "value": [1, 0, 0]},
                        "kept": {"type": "string", "value": "x"},
                        "replaced": {"type": "integer", "value": 6}})");
    {
        SettingsStore store(file);
        // An integer given as a bare JSON number is as unreadable to the store as the unknown type
        // "colour".
        EXPECT_FALSE(store.object("number"));
        EXPECT_FALSE(store.object("colour"));
        store.setObject("other", true);
        // Setting a key replaces its unreadable member, while the untouched ones must come through
        // the same rewrite.
        store.setObject("replaced", 7);
    }
    const QJsonObject root = QJsonDocument::fromJson(tarnix::test::contentsOf(file)).object();
    EXPECT_EQ(root.value("number").toObject().value("value"), QJsonValue(5));
    EXPECT_EQ(root.value("colour").toObject().value("value"), (QJsonArray{1, 0, 0}));
    EXPECT_EQ(root.value("kept").toObject().value("value"), QJsonValue("x"));
    EXPECT_EQ(SettingsStore(file).object("replaced"), QVariant(7LL));
    // An unreadable member can still be removed. The temporary store dies with this statement, so
    // the file is up to date for the next read.
    SettingsStore(file).removeObject("colour");
    EXPECT_FALSE(
        QJsonDocument::fromJson(tarnix::test::contentsOf(file)).object().contains("colour"));
}

TEST_F(SettingsStoreTest, ASpecialFileInItsPlaceIsNotRead)
{
    const QString file = path("defaults.json");
    // Reading /dev/zero never reaches an end, so the store has to notice the kind of file before
    // it reads.
    ASSERT_TRUE(tarnix::test::makeLink("/dev/zero", file));
    // The capture must exist before the store, whose constructor logs the message.
    tarnix::test::LogCapture log;
    SettingsStore store(file);
    EXPECT_TRUE(log.texts("tarnix.settings").join(u'\n').contains("not a regular file"));
    EXPECT_TRUE(store.keys().isEmpty());
}
