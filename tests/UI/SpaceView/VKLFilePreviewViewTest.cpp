/*
 * Checks the file preview with entries made from files written on the spot. A preview is made
 * asynchronously after setEntry, and setPath has the entry itself read by a worker first, so the
 * tests wait for the kind of preview they expect. The main rule under test is that the last choice
 * wins: an answer that belongs to an earlier entry or path must not replace what is shown.
 */
#include "UI/SpaceView/VKLFilePreviewView.h"

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

namespace {

class VKLFilePreviewViewTest : public tarnix::test::TarnixTest {
protected:
    // Writes a plain blue picture under the test's folder and returns an entry for it; the format
    // is taken from the name's suffix.
    VKLFileEntryPtr image(const QString& name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        EXPECT_TRUE(picture.save(path(name)));
        return VKLFileEntry::make(path(name), nullptr, false, false, true);
    }
    bool waitForKind(VKLFilePreviewView& view, VKLFilePreview::Kind kind)
    {
        // Waits for the kind and the pixels together, so callers can use the image right away.
        return QTest::qWaitFor(
            [&] { return view.previewKind() == kind && !view.previewImage().isNull(); }, 5000);
    }
};

TEST_F(VKLFilePreviewViewTest, WithoutAnEntryEverythingIsEmpty)
{
    VKLFilePreviewView view;
    view.setEntry(image("a.png", {10, 10}));
    // An entry comes first so that null has something to clear.
    view.setEntry(nullptr);
    EXPECT_FALSE(view.previewShown());
    EXPECT_EQ(view.title(), "");
    EXPECT_EQ(view.subtitle(), "");
    // The three rows remain and are blanked, not removed.
    ASSERT_EQ(view.rows().size(), 3u);
    for (const auto& [key, value] : view.rows())
        EXPECT_TRUE(key.isEmpty() && value.isEmpty());
}

TEST_F(VKLFilePreviewViewTest, AnImageShowsItselfAndItsPixelSize)
{
    VKLFilePreviewView view;
    view.resize(500, 700);
    view.setEntry(image("wide.png", {1920, 1080}));
    ASSERT_TRUE(waitForKind(view, VKLFilePreview::Kind::image));
    EXPECT_TRUE(view.previewShown());
    EXPECT_EQ(view.title(), "wide.png");
    bool dimensions = false;
    // Looks through the rows by key, so their order may change.
    for (const auto& [key, value] : view.rows())
        dimensions |= key == "Dimensions" && value == QStringLiteral("1920\u00d71080");
    EXPECT_TRUE(dimensions);
}

TEST_F(VKLFilePreviewViewTest, ALateImageForAnEarlierEntryIsDropped)
{
    writeFile(path("notes.txt"), "hello");
    VKLFilePreviewView view;
    view.setEntry(image("big.png", {3000, 2000}));
    // No event is processed between the two calls, so an answer for the large image can only
    // arrive after it was replaced.
    view.setEntry(VKLFileEntry::make(path("notes.txt"), nullptr, false, false, true));
    // Previews are made in the order they were asked for: the image's came first, if at all.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.previewKind() == VKLFilePreview::Kind::text; }, 5000));
    EXPECT_EQ(view.previewKind(), VKLFilePreview::Kind::text);
    EXPECT_EQ(view.previewText(), "hello");
    EXPECT_TRUE(view.previewImage().isNull());
}

TEST_F(VKLFilePreviewViewTest, APathIsReadOffTheMainThreadAndALaterChoiceWins)
{
    writeFile(path("notes.txt"), "hello");
    VKLFilePreviewView view;
    view.setPath(path("notes.txt"));
    EXPECT_FALSE(view.entry()); // the entry comes from the worker
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.previewKind() == VKLFilePreview::Kind::text; }, 5000));
    ASSERT_TRUE(view.entry());
    EXPECT_EQ(view.entry()->path(), path("notes.txt"));
    EXPECT_EQ(view.title(), "notes.txt");

    // A path still being read gives way to an entry chosen after it.
    const VKLFileEntryPtr picture = image("a.png", {10, 10});
    view.setPath(path("notes.txt"));
    view.setEntry(picture);
    // The path's entry was read before the picture's preview was made, and answers in order.
    ASSERT_TRUE(waitForKind(view, VKLFilePreview::Kind::image));
    EXPECT_EQ(view.entry(), picture);
}

} // namespace
