/*
 * Checks the id derived from a machine id file: 32 lower-case characters, the same on each
 * reading, different for another machine id, and showing neither the raw id nor a plain hash of
 * it. Candidate files are tried in the order given, and those without a valid id are passed over.
 */
#include "Platform/Runtime/MachineIdentity.h"

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QCryptographicHash>

class MachineIdentityTest : public tarnix::test::TarnixTest {};

TEST_F(MachineIdentityTest, IsAStableKeyedHashThatNeverShowsTheRawId)
{
    const QByteArray raw = "4c4c4544004d3710804cb4c04f4e3732";
    writeFile(path("machine-id"), raw + "\n");
    const auto id = platform::appSpecificMachineId({path("machine-id")});
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 32);
    EXPECT_EQ(*id, id->toLower());
    EXPECT_EQ(platform::appSpecificMachineId({path("machine-id")}), id);
    EXPECT_FALSE(id->contains(QString::fromLatin1(raw)));
    // Half of the raw id is looked for too, so a partly copied one is caught.
    EXPECT_FALSE(id->contains(QString::fromLatin1(raw.left(16))));
    // Keyed: not what anyone could compute from the raw id alone.
    EXPECT_NE(*id, QString::fromLatin1(
                       QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toHex().left(32)));
    // The file ends in a newline, so a plain hash of its whole content is ruled out as well.
    EXPECT_NE(
        *id,
        QString::fromLatin1(
            QCryptographicHash::hash(raw + "\n", QCryptographicHash::Sha256).toHex().left(32)));

    writeFile(path("other-id"), "0123456789abcdef0123456789abcdef");
    EXPECT_NE(platform::appSpecificMachineId({path("other-id")}), id);
}

TEST_F(MachineIdentityTest, FallsBackToTheNextFileAndIsAbsentWithoutAnyValidId)
{
    writeFile(path("empty"), "");
    writeFile(path("uninitialized"), "uninitialized\n");
    // Upper-case digits count as a valid id.
    writeFile(path("dbus-id"), "0123456789ABCDEF0123456789ABCDEF\n");
    const auto fromDbus = platform::appSpecificMachineId({path("missing"), path("dbus-id")});
    ASSERT_TRUE(fromDbus.has_value());
    // Equal to the result above, so the skipped files leave no trace in the id.
    EXPECT_EQ(
        platform::appSpecificMachineId({path("empty"), path("uninitialized"), path("dbus-id")}),
        fromDbus);
    EXPECT_FALSE(
        platform::appSpecificMachineId({path("missing"), path("empty"), path("uninitialized")})
            .has_value());
    EXPECT_EQ(platform::machineIdFiles(),
              QStringList({"/etc/machine-id", "/var/lib/dbus/machine-id"}));
}
