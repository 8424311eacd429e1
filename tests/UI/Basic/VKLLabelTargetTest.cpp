/*
 * Checks that a label hands out the same shared target each time, that text and images sent to the
 * target appear in the label, and that the label gives up its reference when destroyed.
 */
#include "UI/Basic/VKLLabelTarget.h"

#include "Services/VKLFileSizeCalculator.h"
#include "Support/TarnixTest.h"

#include <QLabel>

using tarnix::test::TarnixTest;

class VKLLabelTargetTest : public TarnixTest {};

TEST_F(VKLLabelTargetTest, ALabelKeepsOneTargetThatDiesWithIt)
{
    auto label = std::make_unique<QLabel>();
    const auto target = VKLLabelTarget::of(label.get());
    EXPECT_EQ(VKLLabelTarget::of(label.get()), target);
    std::weak_ptr<VKLLabelTarget> watched = target;

    writeFile(path("file"), QByteArray(12, 'x'));
    showSize(target, VKLFileEntry::make(path("file"), nullptr, false, true, true), "--");
    EXPECT_EQ(label->text(), "12 B");
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    target->setImage(image);
    EXPECT_EQ(label->pixmap().size(), QSize(3, 2));

    label.reset();
    // The count of 1 is the local `target`.
    EXPECT_EQ(watched.use_count(), 1) << "only this test still holds it";
}
