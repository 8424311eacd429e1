/*
 * Checks the facts the program reports about itself and its machine: device id, versions, user
 * agent, screen and languages. Most tests build their own VKLSysConf, some with a substitute
 * serial number source, so that each starts with nothing read yet. The settings store is what two
 * such objects share, and it plays the part of the state that outlives a process. Expected system
 * values are taken from the platform functions, so the tests hold on different machines.
 */
#include "Core/VKLSysConf.h"

#include "Platform/Runtime/MachineIdentity.h"
#include "Support/QStringPrinter.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Platform/Runtime/SystemFacts.h"
#include "Support/TarnixTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

using platform::SettingsStore;
using tarnix::test::TarnixTest;

namespace {

const QString deviceIdKey = "app_device_id";

// Builds a source that answers with a fixed value and counts its calls. The counter is held by
// pointer, so it must outlive the VKLSysConf that is given the source.
VKLSysConf::SerialNumberSource serial(std::optional<QString> value, int* lookups = nullptr)
{
    return [value, lookups] {
        if (lookups)
            ++*lookups;
        return value;
    };
}

} // namespace

class VKLSysConfTest : public TarnixTest {
protected:
    void TearDown() override
    {
        // The name and version belong to the whole process, so a test that changes them would
        // otherwise affect the tests run after it.
        QCoreApplication::setApplicationName(m_name);
        QCoreApplication::setApplicationVersion(m_version);
        TarnixTest::TearDown();
    }

private:
    // Read when the fixture is constructed, which is before SetUp and the test body can change
    // them.
    QString m_name = QCoreApplication::applicationName();
    QString m_version = QCoreApplication::applicationVersion();
};

TEST(Md5Hex, GivesTheDigestOfTheUtf8BytesInLowerCaseHex)
{
    // An empty input still has a digest; it is not answered with an empty string.
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // This letter is two bytes in UTF-8, C3 A9, so hashing it as Latin-1, a single byte, would
    // give another digest.
    EXPECT_EQ(md5Hex("é"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

// A machine identifier is used as it is; the setting is neither read nor written, and the
// lookup happens once.
TEST_F(VKLSysConfTest, TheMachineIdentifierIsTheDeviceId)
{
    // A stored id is put in place first, to show that the machine's own identifier wins over it.
    SettingsStore::shared().setObject(deviceIdKey, QString("stored"));
    int lookups = 0;
    VKLSysConf facts(serial(QString(64, u'a'), &lookups));
    EXPECT_EQ(facts.appDeviceID(), QString(64, u'a'));
    EXPECT_EQ(facts.macSerialNumber(), QString(64, u'a'));
    // Two different getters were called above, yet the source ran once, so they share one lookup
    // result.
    EXPECT_EQ(lookups, 1);
    // The old setting is still there, so the identifier was not written over it.
    EXPECT_EQ(SettingsStore::shared().object(deviceIdKey), QVariant(QString("stored")));
}

// Without one, an identifier is made once, kept in the settings and found again by the next
// process; a stored value that is no usable string is replaced.
TEST_F(VKLSysConfTest, WithoutAMachineIdentifierAStoredIdIsKept)
{
    int lookups = 0;
    VKLSysConf first(serial(std::nullopt, &lookups));
    const QString made = first.appDeviceID();
    // The made id is 32 lower-case hex digits.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(made).hasMatch()) << made.toStdString();
    EXPECT_EQ(SettingsStore::shared().object(deviceIdKey), QVariant(made));
    // The made id serves as device id only and is not passed off as a serial number.
    EXPECT_EQ(first.macSerialNumber(), std::nullopt);
    // The empty answer is remembered too: a missing identifier does not lead to a second lookup.
    EXPECT_EQ(lookups, 1);

    // A new object has nothing in memory, so an equal id can only have come from the settings.
    VKLSysConf nextLaunch(serial(std::nullopt));
    EXPECT_EQ(nextLaunch.appDeviceID(), made);

    // An empty string and a number are both unusable. Each pass must replace the stored value with
    // a new id, which also differs from the first one made.
    for (const QVariant& unusable : {QVariant(QString()), QVariant(qlonglong(7))}) {
        SettingsStore::shared().setObject(deviceIdKey, unusable);
        const QString fresh = VKLSysConf(serial(std::nullopt)).appDeviceID();
        EXPECT_FALSE(fresh.isEmpty());
        EXPECT_NE(fresh, made);
        EXPECT_EQ(SettingsStore::shared().object(deviceIdKey), QVariant(fresh));
    }
}

// The shared facts use the keyed hash of the machine id, never the id itself.
TEST_F(VKLSysConfTest, TheSharedDeviceIdNeverRevealsTheMachineId)
{
    const QString id = VKLSysConf::shared().appDeviceID();
    // Some machines give no such id; the comparison is then skipped, and the checks below still
    // apply.
    const auto machine = platform::appSpecificMachineId();
    if (machine) {
        EXPECT_EQ(id, *machine);
    }
    for (const QString& file : platform::machineIdFiles()) {
        QFile raw(file);
        if (raw.open(QIODevice::ReadOnly)) {
            const QString rawId = QString::fromLatin1(raw.readAll().trimmed());
            // Every string contains the empty string, so an empty file would make the next check
            // fail for no reason.
            if (!rawId.isEmpty()) {
                EXPECT_FALSE(id.contains(rawId, Qt::CaseInsensitive));
            }
        }
    }
    // A second call must give the same id, whether it came from the machine or was made.
    EXPECT_EQ(VKLSysConf::shared().appDeviceID(), id);
}

// Each fact is read once: later changes are not seen.
TEST_F(VKLSysConfTest, VersionsReadOnceWithNotSetForMissingOnes)
{
    QCoreApplication::setApplicationVersion(QString());
    VKLSysConf facts;
    EXPECT_EQ(facts.formattedAppVersion(), "(not set) (" + facts.appBuild() + ")");
    // The version was already read by the call above, so this change must not show in facts.
    QCoreApplication::setApplicationVersion("2.5");
    EXPECT_EQ(facts.appVersion(), "(not set)");

    // A new object reads again. Its version comes from QCoreApplication, while the build in
    // brackets is TARNIX_VERSION.
    VKLSysConf later;
    EXPECT_EQ(later.formattedAppVersion(), QString("2.5 (") + TARNIX_VERSION + ")");
}

TEST_F(VKLSysConfTest, UserAgentDescribesLinuxAndTheProgram)
{
    QCoreApplication::setApplicationName("Tarnix");
    QCoreApplication::setApplicationVersion("1.4");
    VKLSysConf facts;
    const QString agent = facts.appUserAgent();
    // The two open parts inside the brackets vary by machine. The first may hold no semicolon or
    // bracket, which keeps it a single field; the second may hold brackets but no semicolon. The
    // name and version at the end are the ones set above.
    const QRegularExpression form(
        R"(^Mozilla/5\.0 \(X11; Linux [^;()]+; [^;]+\) AppleWebKit/603\.2\.4 \(KHTML, like Gecko\) Tarnix/1\.4$)");
    EXPECT_TRUE(form.match(agent).hasMatch()) << agent.toStdString();
    // The system's name must start the second field and be followed by a space.
    EXPECT_TRUE(agent.contains("; " + platform::systemName() + " ")) << agent.toStdString();
}

TEST_F(VKLSysConfTest, SystemFactsHaveTheirFormats)
{
    VKLSysConf facts;
    // Three numbers are expected even when the system gives fewer: QVersionNumber answers 0 for a
    // missing part, so 12 reads as 12.0.0.
    const QVersionNumber version = platform::systemVersion();
    EXPECT_EQ(facts.formattedSystemVersion(), QString("%1.%2.%3")
                                                  .arg(version.majorVersion())
                                                  .arg(version.minorVersion())
                                                  .arg(version.microVersion()));

    // The sizes carry a fixed .0, so a screen of 1920 by 1080 reads 1920.0x1080.0; without a
    // screen the answer is 0.0x0.0.
    const auto screen = platform::primaryScreenSize();
    const QString expectedScreen =
        screen ? QString("%1.0x%2.0").arg(screen->width()).arg(screen->height()) : "0.0x0.0";
    EXPECT_EQ(facts.screenResolution(), expectedScreen);

    // Both language getters give the first preferred language, or the placeholder when the list is
    // empty.
    const QString language = platform::preferredLanguages().value(0, "(not set)");
    EXPECT_EQ(facts.userLanguage(), language);
    EXPECT_EQ(facts.systemLanguage(), language);
    EXPECT_EQ(facts.appIdentifier(), "com.tessalwick.tarnix");
}
