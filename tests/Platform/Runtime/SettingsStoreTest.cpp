#include "Platform/Runtime/SettingsStore.h"

#include "Support/TarnixTest.h"

#include <QDateTime>
#include <QFile>
#include <QPointF>

using platform::SettingsStore;
using tarnix::test::TarnixTest;

class SettingsStoreTest : public TarnixTest {};

TEST_F(SettingsStoreTest, EveryKindSurvivesARoundTripWithItsKind)
{
    const QDateTime when = QDateTime::fromString("2026-03-04T05:06:07.089Z", Qt::ISODateWithMs);
    const QVariantMap map{{"a", QString("x")}, {"n", 3}};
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
    QFile aside(file + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{ not json"));
    EXPECT_TRUE(SettingsStore(file).object("k").has_value());
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheTestsConfigFolder)
{
    EXPECT_EQ(SettingsStore::shared().filePath(), home() + "/.config/Tarnix/defaults.json");
}
