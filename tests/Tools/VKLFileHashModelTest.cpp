/*
 * Exercises the model behind the file hash window: its rows, the check of a typed digest, the
 * comparison of two files, restarts and closing. Choosing kinds with setTypes() starts the work,
 * and results reach the model later through the event loop, so each test waits with qWaitFor()
 * before it reads a digest. A task() pointer may be null, and its result stays empty until the
 * digest is finished.
 */
#include "Tools/VKLFileHashModel.h"

#include "Support/EventDrain.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using tarnix::test::TarnixTest;
using Status = VKLFileHashModel::Status;

namespace {

// Whether a descriptor of this process refers to the file.
bool openHere(const QString& file)
{
    // The links under /proc/self/fd hold resolved paths, so the file's own path must be resolved
    // too, or a symbolic link in a parent folder would hide the match. The file must still exist:
    // canonicalFilePath() is empty for a missing one.
    const QString target = QFileInfo(file).canonicalFilePath();
    for (const QFileInfo& fd :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == target)
            return true;
    }
    return false;
}

QString md5Of(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

class VKLFileHashModelTest : public TarnixTest {
protected:
    // Waits until every chosen digest of every file is known.
    static bool allDone(const VKLFileHashModel& model)
    {
        // With no kinds chosen nothing counts as missing and this is true at once, so call
        // setTypes() first. A file that cannot be read never gets its result, and the wait then
        // runs out.
        return QTest::qWaitFor([&] {
            for (const QString& path : model.paths()) {
                for (VKLFileHashType type : model.types()) {
                    const VKLFileHashTask* task = model.task(path, type);
                    if (!task || !task->result)
                        return false;
                }
            }
            return true;
        });
    }
};

} // namespace

TEST_F(VKLFileHashModelTest, RowsAndTheExpectedDigestOfOneFile)
{
    writeFile(path("a"), "hello");
    VKLFileHashModel model({path("a")});
    QAbstractItemModelTester tester(&model);
    EXPECT_EQ(model.inputStatus(md5Of("hello")), Status::warn); // not computed yet
    model.setTypes({VKLFileHashType::md5, VKLFileHashType::crc32});
    ASSERT_TRUE(allDone(model));
    // One row for the file and one for each of its two kinds. The file's row comes first and has
    // no digest.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.index(0).data(VKLFileHashModel::IsFileRowRole).toBool());
    EXPECT_EQ(model.index(1).data(VKLFileHashModel::KindNameRole), "MD5");
    EXPECT_EQ(model.digestAt(1), md5Of("hello"));
    EXPECT_EQ(model.digestAt(2), "3610a686");
    EXPECT_EQ(model.digestAt(0), std::nullopt);

    // Space around the text and the case of its letters do not count, and blank text gives no
    // verdict. Anything else must equal a digest that is chosen and computed; "3610a687" is off by
    // its last digit only.
    const struct {
        QString text;
        Status status;
    } cases[] = {
        {"", Status::none},
        {"  \n", Status::none},
        {" " + md5Of("hello").toUpper() + "\n", Status::success},
        {"3610A686", Status::success},
        {"3610a687", Status::warn},
        {QString(64, u'0'), Status::warn}, // SHA-256 is not chosen
        {"xyz", Status::warn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.inputStatus(c.text), c.status) << qPrintable(c.text);
}

TEST_F(VKLFileHashModelTest, TwoFilesCompareEveryChosenKind)
{
    writeFile(path("a"), "same");
    writeFile(path("b"), "same");
    writeFile(path("c"), "other");
    const struct {
        QString second;
        Status status;
    } cases[] = {{path("b"), Status::success}, {path("c"), Status::warn}};
    for (const auto& c : cases) {
        VKLFileHashModel model({path("a"), c.second});
        // No kinds are chosen yet, so there is nothing to compare and a placeholder is shown.
        EXPECT_EQ(model.compare().text, "...");
        model.setTypes({VKLFileHashType::md5, VKLFileHashType::sha256});
        ASSERT_TRUE(allDone(model));
        EXPECT_EQ(model.compare().status, c.status) << qPrintable(c.second);
    }
}

TEST_F(VKLFileHashModelTest, ARestartKeepsFinishedDigestsAndAFailureIsReported)
{
    writeFile(path("a"), "content");
    VKLFileHashModel model({path("a"), path("missing")});
    QSignalSpy failures(&model, &VKLFileHashModel::hashFailed);
    model.setTypes({VKLFileHashType::md5});
    // This waits for "a" alone, as allDone() would never be satisfied with a missing file in the
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return model.task(path("a"), VKLFileHashType::md5) &&
               model.task(path("a"), VKLFileHashType::md5)->result;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.size() == 1; }));
    EXPECT_EQ(model.task(path("missing"), VKLFileHashType::md5), nullptr);

    // Unticked and ticked again: the digest is there at once, without a new read.
    std::remove(QFile::encodeName(path("a")).constData());
    model.setTypes({VKLFileHashType::sha256});
    model.setTypes({VKLFileHashType::sha256, VKLFileHashType::md5});
    // Two files with two kinds each: 2 * (1 + 2) = 6 rows, the unreadable file included.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 6; }));
    // The file is gone by now, so this digest can only be the one kept from the first run.
    EXPECT_EQ(model.digestAt(2), md5Of("content"));
}

TEST_F(VKLFileHashModelTest, ClosingStopsTheFileInHand)
{
    const QString big = path("big");
    writeFile(big, QByteArray(32 << 20, 'x'));
    auto model = std::make_unique<VKLFileHashModel>(QStringList{big});
    model->setTypes({VKLFileHashType::sha512});
    // The task shows that the file is in hand. Closing before that could end the work unstarted,
    // and the checks below would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->task(big, VKLFileHashType::sha512); }));
    model->close();
    // The reading ended once the file is no longer open here; what it reported before it let
    // the file go has reached the model once the queued reports have had their turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openHere(big); }, 10000));
    // The order matters: drained while the file was still open, the queue could miss a report
    // posted afterwards.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    const VKLFileHashTask* task = model->task(big, VKLFileHashType::sha512);
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->result);
    // Fewer bytes than the whole 32 MiB show that the reading was cut short, not merely that its
    // result was dropped.
    EXPECT_LT(task->current, qint64(32 << 20));
    model.reset(); // never waits for the reading thread
}

TEST_F(VKLFileHashModelTest, TheWindowGrowsWithKindsAndFilesUpToFive)
{
    // Two kinds and one file: (2 * 34 + 28) * 1 = 96, plus 64 and the 40 passed in, makes 200.
    EXPECT_EQ(VKLFileHashModel::windowHeight(2, 1, 40), (2 * 34 + 28) * 1 + 64 + 40);
    // A sixth file adds no height: both calls give 5 * 96 + 64 = 544.
    EXPECT_EQ(VKLFileHashModel::windowHeight(2, 6, 0), VKLFileHashModel::windowHeight(2, 5, 0));
}
