/*
 * Drives the archive page through its own widgets, then checks both what the page shows and what
 * VKLConf holds. A test first sets the canned folder answer, then selects an item and emits
 * activated, because setCurrentIndex() alone does not send that signal. Values written straight to
 * VKLConf are expected on the page after reload().
 */
#include "UI/Preferences/VKLArchiveSettingsView.h"

#include "Core/VKLConf.h"
#include "Support/TarnixTest.h"

#include <QCheckBox>
#include <QComboBox>

namespace tarnix::test {
namespace {

// Answers the folder chooser with a fixed answer.
class AnsweringArchiveSettingsView final : public VKLArchiveSettingsView {
public:
    std::optional<QString> answer;

protected:
    // Calls back before returning, so the page has dealt with the answer by the time the activated
    // signal returns and the checks can follow at once. An empty optional is a cancelled chooser.
    void chooseFolder(std::function<void(std::optional<QString>)> chosen) override
    {
        chosen(answer);
    }
};

class VKLArchiveSettingsViewTest : public TarnixTest {};

} // namespace

TEST_F(VKLArchiveSettingsViewTest, DestinationFolderChosenClearedAndCancelled)
{
    AnsweringArchiveSettingsView page;
    page.reload();
    QComboBox* location = page.saveLocationButton();
    EXPECT_EQ(location->currentIndex(), 0);
    EXPECT_EQ(location->itemText(2), "Choose...");

    page.answer = path("dest");
    location->setCurrentIndex(2);
    Q_EMIT location->activated(2);
    EXPECT_EQ(VKLConf::fileArchiveDestinationFolder().value(), path("dest"));
    EXPECT_EQ(location->itemText(2), path("dest"));

    // A stored folder shows again at the next showing, even when it is gone.
    AnsweringArchiveSettingsView again;
    again.reload();
    EXPECT_EQ(again.saveLocationButton()->currentIndex(), 2);

    // Cancelling does not keep the earlier choice on show: the selection falls back to item 0 and
    // item 2 loses the folder's path.
    page.answer.reset();
    Q_EMIT location->activated(2);
    EXPECT_EQ(location->currentIndex(), 0);
    EXPECT_EQ(location->itemText(2), "Choose...");

    Q_EMIT location->activated(0);
    EXPECT_EQ(VKLConf::fileArchiveDestinationFolder().value(), QString());
}

TEST_F(VKLArchiveSettingsViewTest, MethodAfterArchivingAndTheFilter)
{
    // The 1 is listed twice: unticking the box has to drop both copies, leaving {3}, and ticking
    // it again adds just one, giving {1, 3}.
    VKLConf::compressFilter().set({1, 1, 3});
    VKLConf::fileArchiveMethod().set(0);
    VKLArchiveSettingsView page;
    page.reload();
    EXPECT_EQ(page.compressMethodButton()->currentData().toInt(), 0);
    EXPECT_EQ(page.afterArchivingButton()->currentData().toInt(), 0);
    EXPECT_TRUE(page.ignoreTempFilesButton()->isChecked());

    page.afterArchivingButton()->setCurrentIndex(2);
    Q_EMIT page.afterArchivingButton()->activated(2);
    EXPECT_EQ(VKLConf::fileArchiveAfterArchivingOperation().value(), 2);

    page.ignoreTempFilesButton()->click();
    EXPECT_EQ(VKLConf::compressFilter().value(), QList<qlonglong>{3});
    page.ignoreTempFilesButton()->click();
    QList<qlonglong> filter = VKLConf::compressFilter().value();
    // Sorted so that the check does not depend on where the 1 is put back.
    std::sort(filter.begin(), filter.end());
    EXPECT_EQ(filter, (QList<qlonglong>{1, 3}));

    VKLConf::compressFilter().set({});
    page.reload();
    EXPECT_FALSE(page.ignoreTempFilesButton()->isChecked());
}

} // namespace tarnix::test
