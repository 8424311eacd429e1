/*
 * Runs the checksum window on real files and compares its digests with those Qt computes. Hashing
 * goes on while the event loop turns, so the tests wait for results in the model before they read
 * labels, rows or digests. The clipboard and the alerts are fakes installed before each test, and
 * ticking a hash type is checked both in the window and in the stored setting.
 */
#include "UI/Tools/VKLFileHashController.h"

#include "Core/VKLConf.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/Screenshot.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tarnix::test {
namespace {

class VKLFileHashControllerTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        auto clipboard = std::make_unique<FakeClipboard>();
        // Taken before the move, which empties the unique_ptr; the fake then belongs to the
        // platform clipboard.
        m_clipboard = clipboard.get();
        platform::Clipboard::setGeneral(std::move(clipboard));
        m_alerts = &installFake<RecordingAlertPresenter>();
    }

    // Turns the event loop until each path has a result for each chosen type; false on timeout. A
    // file that yields no result keeps it waiting to the end.
    static bool finished(VKLFileHashController& controller)
    {
        return QTest::qWaitFor([&] {
            const VKLFileHashModel& model = *controller.model();
            for (const QString& path : model.paths()) {
                for (VKLFileHashType type : model.types()) {
                    const VKLFileHashTask* task = model.task(path, type);
                    if (!task || !task->result)
                        return false;
                }
            }
            // With no types the loops above check nothing, so an empty choice must not count as
            // finished.
            return !model.types().isEmpty();
        });
    }

    FakeClipboard* m_clipboard = nullptr;
    RecordingAlertPresenter* m_alerts = nullptr;
};

QString md5(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

} // namespace

TEST_F(VKLFileHashControllerTest, TwoFilesCompareAndTheChoiceIsRemembered)
{
    writeFile(path("a.bin"), "same");
    writeFile(path("b.bin"), "same");
    auto controller = VKLFileHashController::show({path("a.bin"), path("b.bin")});
    ASSERT_TRUE(controller);
    // MD5 and SHA-256 by default.
    EXPECT_EQ(controller->selectedTypes(),
              (QList<VKLFileHashType>{VKLFileHashType::md5, VKLFileHashType::sha256}));
    ASSERT_TRUE(finished(*controller));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller->compareLabel()->text() == "The hash values are equal."; }));
    saveScreenshot(screenArea(*controller->window(), 8), "checksum-window-two-files");

    controller->setTypeChecked(VKLFileHashType::crc32, true);
    // Stored at once as raw values: MD5 0, SHA-256 2, and now CRC-32 6.
    EXPECT_EQ(VKLConf::fileHashDefaultTypes().value(), (QList<qlonglong>{0, 2, 6}));
    // Two files, each with its own row and three hash rows: 2 * (1 + 3) = 8. Waiting for them
    // first keeps finished() from passing on the two earlier types.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->model()->rowCount() == 8; }));
    ASSERT_TRUE(finished(*controller));
    controller->close();
}

TEST_F(VKLFileHashControllerTest, OneFileChecksAPastedDigestAndCopiesDigests)
{
    writeFile(path("a.bin"), "hello");
    auto controller = VKLFileHashController::show({path("a.bin")});
    ASSERT_TRUE(finished(*controller));
    // Blanks around a pasted digest and its upper case must not matter; md5() gives lower case.
    controller->inputField()->setText("  " + md5("hello").toUpper() + "\n");
    EXPECT_EQ(controller->model()->inputStatus(controller->inputField()->text()),
              VKLFileHashModel::Status::success);

    m_clipboard->setContent({}, {{"text/plain", "earlier"}});
    // Row 0 is the file, row 1 its MD5 and row 2 its SHA-256. False replaces the clipboard's text,
    // true adds a line to it.
    controller->copyHash(1, false);
    EXPECT_EQ(m_clipboard->string("text/plain"), md5("hello"));
    controller->copyHash(2, true);
    EXPECT_EQ(m_clipboard->string("text/plain").split('\n').size(), 2);
    controller->copyHash(0, false); // a file row copies nothing
    // A replacing copy would have left a single line, so two lines mean the clipboard was not
    // touched.
    EXPECT_EQ(m_clipboard->string("text/plain").split('\n').size(), 2);
    controller->close();
}

// SHA-1 is shown under the name sha1sum users know, while the setting keeps its raw value.
TEST_F(VKLFileHashControllerTest, SHA1IsShownAsSHA1AndStoredUnderItsOldValue)
{
    writeFile(path("a.bin"), "hello");
    auto controller = VKLFileHashController::show({path("a.bin")});
    QCheckBox* sha1Box = nullptr;
    for (QCheckBox* box : controller->window()->findChildren<QCheckBox*>())
        if (box->text() == "SHA-1")
            sha1Box = box;
    ASSERT_NE(sha1Box, nullptr);
    // Near the left edge, on the box itself: the middle of a check box wider than its label may
    // not react.
    QTest::mouseClick(sha1Box, Qt::LeftButton, {}, QPoint(6, sha1Box->height() / 2));
    // SHA-1 is 1 and lands between the defaults 0 and 2, so the list is in value order, not click
    // order. This needs the default choice at the start, not one left by another test.
    EXPECT_EQ(VKLConf::fileHashDefaultTypes().value(), (QList<qlonglong>{0, 1, 2}));
    ASSERT_TRUE(finished(*controller));
    const VKLFileHashModel& model = *controller->model();
    QStringList kinds;
    for (int row = 0; row < model.rowCount(); ++row)
        kinds << model.index(row).data(VKLFileHashModel::KindNameRole).toString();
    EXPECT_TRUE(kinds.contains("SHA-1")) << kinds.join(',').toStdString();
    // The enumerator says sha128, but the digest compared below is SHA-1's, 40 hex digits.
    const VKLFileHashTask* task = model.task(path("a.bin"), VKLFileHashType::sha128);
    ASSERT_TRUE(task && task->result);
    EXPECT_EQ(
        *task->result,
        QString::fromLatin1(QCryptographicHash::hash("hello", QCryptographicHash::Sha1).toHex()));
    controller->close();
}

TEST_F(VKLFileHashControllerTest, AFileThatCannotBeReadIsAnAlert)
{
    writeFile(path("a.bin"), "x");
    auto controller = VKLFileHashController::show({path("a.bin"), path("gone.bin")});
    // The second file is never written. The wait is for the alert because finished() would need a
    // result for that file as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_alerts->messages.size() == 1; }));
    EXPECT_TRUE(m_alerts->messages.front().text.contains("gone.bin"));
    controller->close();
}

} // namespace tarnix::test
