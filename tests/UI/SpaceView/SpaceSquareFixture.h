#pragma once

#include "Core/VKLAppearance.h"
#include "Core/VKLConf.h"
#include "Core/VKLTarnixData.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Services/VKLFileThumbLoader.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/FakeClipboard.h"
#include "Support/InstallFake.h"
#include "Support/RecordingOpenPanel.h"
#include "Support/TarnixTest.h"
#include "Support/TestIconTheme.h"
#include "Support/Unprivileged.h"
#include "UI/Basic/Screenshot.h"
#include "UI/PathView/VKLPathCompletionList.h"
#include "UI/PathView/VKLPathSegmentButton.h"
#include "UI/PathView/VKLPathSegmentsContentView.h"
#include "UI/PathView/VKLPathSegmentsView.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceMessageView.h"
#include "UI/SpaceView/VKLSpaceSquarePathView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

// What the pane's tests share: the pane made in a small folder tree, a recording window.
namespace tarnix::test {

namespace Key = platform::KeyCode;
namespace Flag = platform::ModifierFlag;
using Type = VKLSpaceViewType;

// The workspace window as far as a pane asks it anything; takes no key and no action.
class RecordingWindow : public VKLSpaceSquareViewDelegate {
public:
    void activate(VKLSpaceSquareView*, bool focus) override { activations << focus; }
    void syncSelectionItems(VKLSpaceSquareView*) override { ++selectionSyncs; }
    void syncToolbar(VKLSpaceSquareView*) override { ++toolbarSyncs; }
    bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>*) override
    {
        return action == takenAction;
    }
    bool handleKeyDown(const platform::KeyEvent&) override { return false; }
    bool handleSaveOrExitFullScreenKey(const platform::KeyEvent&) override { return false; }
    void focusPane(VKLSpaceSquareView*, VKLSpaceSquareViewMoveDirection direction,
                   bool swap) override
    {
        focused << QString("%1%2").arg(int(direction)).arg(swap ? "swap" : "");
    }
    void setSidebarStartPath(const std::optional<QString>& path) override
    {
        sidebarStartPaths.push_back(path);
    }
    int layoutId() const override { return 1; }
    void movePane(VKLSpaceSquareView*, VKLSpaceSquareViewMoveDirection) override {}
    bool isPinned() const override { return false; }

    QList<bool> activations;
    int selectionSyncs = 0;
    int toolbarSyncs = 0;
    std::optional<VKLActionType> takenAction;
    QStringList focused;
    std::vector<std::optional<QString>> sidebarStartPaths;
};

// The lightest and darkest pixels of a button as drawn on screen.
inline std::pair<int, int> extremes(QWidget& button)
{
    const QImage image = button.grab().toImage();
    int least = 255;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            least = std::min(least, image.pixelColor(x, y).lightness());
            most = std::max(most, image.pixelColor(x, y).lightness());
        }
    }
    return {least, most};
}

// A pane of its own in a folder tree of a few files, hidden ones among them, with a window
// that records what the pane asks of it.
class SpaceSquareFixture : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        for (const char* file : {"top/a/b/c/deep.txt", "top/a/note.txt", "top/d/x.txt",
                                 "top/file.txt", "top/.secret/inner.txt", "top/.dotfile"})
            writeFile(path(file), "x");
    }

    std::unique_ptr<VKLSpaceSquareView> makePane(const std::optional<QString>& at)
    {
        auto pane = std::make_unique<VKLSpaceSquareView>(at, false);
        pane->setSquareDelegate(&window);
        pane->resize(700, 400);
        return pane;
    }

    // Waits until the shown content view has loaded the pane's root.
    static void waitLoaded(VKLSpaceSquareView& pane)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return pane.contentView()->root() == pane.root() &&
                   pane.contentView()->spaceStatus() != VKLSpaceStatus::empty;
        }));
        QCoreApplication::processEvents();
    }

    // Selects a child of the root once the content view shows its row.
    static void selectChild(VKLSpaceSquareView& pane, const QString& name)
    {
        VKLSpaceView& view = *pane.contentView();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            view.setSelectedItems({pane.root()->childNamed(name)});
            return view.selectedItems().size() == 1;
        }));
    }

    static QStringList historyPaths(const VKLSpaceSquareView& pane)
    {
        return pane.history().paths();
    }

    static platform::KeyEvent key(quint16 code, quint64 flags = 0)
    {
        platform::KeyEvent event;
        event.keyCode = code;
        event.modifierFlags = flags;
        return event;
    }

    RecordingWindow window;
};

// The workspace window's container takes a step along the focus chain as Tab: the next pane
// becomes the active one.
class TabCountingContainer : public QWidget {
public:
    int steps = 0;

    // The pane as a list, alone in this window, which is shown and asked to be active.
    VKLSpaceSquareView* showAlone(std::unique_ptr<VKLSpaceSquareView> pane)
    {
        auto* layout = new QHBoxLayout(this);
        VKLSpaceSquareView* square = pane.release();
        layout->addWidget(square);
        square->switchViewType(Type::list);
        show();
        activateWindow();
        return square;
    }

protected:
    bool focusNextPrevChild(bool) override
    {
        ++steps;
        return true;
    }
};

} // namespace tarnix::test
