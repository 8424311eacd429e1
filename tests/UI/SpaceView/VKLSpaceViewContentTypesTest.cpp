// Files whose names do not tell their type, as a pane shows them: the kind and the icon come
// from their first bytes, read for the rows drawn, in each of the three content views.

#include "Platform/Files/FileName.h"
#include "SpaceView/VKLColumnEntryModel.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/Eventually.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "Support/TestIconTheme.h"
#include "UI/SpaceView/RecordingPane.h"
#include "UI/SpaceView/ShowSpaceView.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"

#include <QImage>
#include <QTest>
#include <sys/stat.h>

namespace {

using Id = VKLSpaceViewColumnId;

// Fills the script icons of the test theme and differs from the red of the picture, so a green
// middle shows that a row took the theme's icon.
const QColor kScriptGreen(0x20, 0xa0, 0x40);

QImage scriptGlyph()
{
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(kScriptGreen);
    return glyph;
}

// The colour in the middle of a row's image; none without an image.
std::optional<QColor> middleOf(const QVariant& decoration)
{
    // A missing decoration, or one that does not convert, gives a null image here, so a row
    // without an icon compares unequal to a colour instead of having a pixel read from it.
    const QImage image = decoration.value<QImage>();
    if (image.isNull())
        return std::nullopt;
    // Taken relative to the size, so the views may scale the image: 16 by 16 is read at (8, 8), 40
    // by 30 at (20, 15).
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class VKLSpaceViewContentTypesTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        // Both names get the same glyph, so the tests accept either one as the script's icon.
        theme = std::make_unique<tarnix::test::TestIconTheme>(
            path("theme"), "mimetypes", QStringList{"application-x-shellscript", "text-x-script"},
            scriptGlyph());
        ASSERT_TRUE(theme->isReady());
        makeDir(path("root"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The format has to be passed: the name has no suffix for Qt to choose one from.
        ASSERT_TRUE(picture.save(path("root/picture"), "PNG"));
        writeFile(path("root/run"), "#!/bin/sh\necho hi\n");
        writeFile(path("root/notes"), "hello\n");
        // Never opened: a reader would wait for a writer for good.
        ASSERT_EQ(::mkfifo(platform::encodeFileName(path("root/pipe")).constData(), 0600), 0);
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        root->sortChildren(Id::name, true, false);
    }
    void TearDown() override
    {
        // The view goes first, while the theme, the pane and the base fixture's set-up still
        // exist. Left to the destructors, it would outlive the base TearDown.
        shown.reset();
        theme.reset();
        TarnixTest::TearDown();
    }

    void show(VKLSpaceView* view) { tarnix::test::showSpaceView(shown, view, root); }

    // What the list's model answers for a name's cell, as the outline draws it.
    QVariant listCell(const QString& name, Id column, int role) const
    {
        // Valid only while a list view is shown: with another view findChild gives null, and the
        // cast itself is unchecked.
        const auto& model = static_cast<const VKLSpaceListModel&>(
            *shown->findChild<VKLSpaceListOutlineView*>()->model());
        // Looked up anew on each call, so repeated checks never hold an index from before a change
        // of the model. The name must exist in the root, since the result is dereferenced.
        const QModelIndex row = model.indexOf(*root->childNamed(name));
        return row.siblingAtColumn(VKLSpaceListModel::columnOf(column)).data(role);
    }

    std::unique_ptr<tarnix::test::TestIconTheme> theme;
    tarnix::test::RecordingPane pane;
    VKLFileEntryPtr root;
    std::unique_ptr<VKLSpaceView> shown;
};

} // namespace

TEST_F(VKLSpaceViewContentTypesTest, TheListShowsTheKindsAndIconsTheFirstBytesTell)
{
    auto* list = new VKLSpaceListView();
    list->setupOutline(&pane);
    show(list);
    const auto kind = [&](const QString& name) {
        return listCell(name, Id::kind, Qt::DisplayRole).toString();
    };
    EXPECT_EVENTUALLY_EQ(kind("picture"), QString("PNG Image"));
    EXPECT_EVENTUALLY_EQ(kind("run"), QString("Shell Script"));
    EXPECT_EVENTUALLY_EQ(kind("notes"), QString("Plain Text Document"));
    // The kind of a pipe has to come from its file type, as there are no bytes to read.
    EXPECT_EVENTUALLY_EQ(kind("pipe"), QString("Pipe"));
    // The picture shows its own pixels, the script its type's icon.
    const auto icon = [&](const QString& name) {
        return middleOf(listCell(name, Id::name, Qt::DecorationRole));
    };
    EXPECT_EVENTUALLY_EQ(icon("picture"), std::optional<QColor>(QColor(Qt::red)));
    EXPECT_EVENTUALLY_EQ(icon("run"), std::optional<QColor>(kScriptGreen));
}

TEST_F(VKLSpaceViewContentTypesTest, TheIconGridAndTheColumnsShowTheSameImages)
{
    auto* icons = new VKLSpaceIconsView();
    icons->setupCollection(&pane);
    show(icons);
    // This reference points into the icon view, so the grid is checked before the columns are
    // shown.
    const auto& grid = static_cast<const VKLSpaceListModel&>(
        *icons->findChild<VKLSpaceIconsCollectionView*>()->model());
    const auto gridIcon = [&](const QString& name) {
        return middleOf(grid.indexOf(*root->childNamed(name)).data(Qt::DecorationRole));
    };
    EXPECT_EVENTUALLY_EQ(gridIcon("picture"), std::optional<QColor>(QColor(Qt::red)));
    EXPECT_EVENTUALLY_EQ(gridIcon("run"), std::optional<QColor>(kScriptGreen));

    auto* columns = new VKLSpaceColumnsView();
    columns->setDelegate(&pane);
    show(columns);
    // The test for an empty list must come first, as it guards the [0] after it. An assertion,
    // because the code below takes a reference to that first column.
    ASSERT_EVENTUALLY(!columns->columnViews().empty() &&
                      columns->columnViews()[0]->model().rowCount() > 0);
    const VKLColumnEntryModel& column = columns->columnViews()[0]->model();
    const auto columnIcon = [&](const QString& name) {
        // Holds the entry while its raw pointer is used to find the row.
        const VKLFileEntryPtr entry = root->childNamed(name);
        return middleOf(column.index(column.rowOf(entry.get())).data(Qt::DecorationRole));
    };
    EXPECT_EVENTUALLY_EQ(columnIcon("picture"), std::optional<QColor>(QColor(Qt::red)));
    EXPECT_EVENTUALLY_EQ(columnIcon("run"), std::optional<QColor>(kScriptGreen));
}
