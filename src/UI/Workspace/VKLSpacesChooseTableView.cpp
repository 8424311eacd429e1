/*
 * Shows the saved workspaces and opens one by its row number. reloadData() replaces the model's
 * rows from the data center, and openWorkspace() reads the name back from that same model, so a
 * row means what is listed, even if the saved workspaces have changed since. The constructor loads
 * nothing; reloadData() has to run before there are rows to open.
 */
#include "VKLSpacesChooseTableView.h"

#include "Core/VKLDataCenter.h"
#include "UI/Basic/VKLKeyEventAdapter.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "VKLSpacesChooseCellView.h"
#include "Workspace/VKLWorkspaceChooserRules.h"
#include "Workspace/VKLWorkspaceListModel.h"

#include <QKeyEvent>

namespace Rules = VKLWorkspaceChooserRules;

VKLSpacesChooseTableView::VKLSpacesChooseTableView(QWidget* parent)
    : QListView(parent)
    , m_model(new VKLWorkspaceListModel(this))
{
    setModel(m_model);
    setItemDelegate(new VKLSpacesChooseCellView(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hover events let the view mark the row under the mouse with State_MouseOver, which the
    // delegate tints.
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setBackgroundRole(QPalette::Window); // one surface with the chooser's margins
}

QStringList VKLSpacesChooseTableView::names() const
{
    return m_model->names();
}

void VKLSpacesChooseTableView::reloadData()
{
    m_model->setRows(VKLWorkspaceListRows::make(VKLDataCenter::shared().spaceNames(), {}));
}

void VKLSpacesChooseTableView::openWorkspace(int row)
{
    // Copied before closeRequested goes out, so a reload by a receiver can't change which name is
    // opened.
    const QStringList shown = names();
    if (row < 0 || row >= shown.size())
        return;
    Q_EMIT closeRequested();
    VKLTarnixWindowController::openWorkspaceWindow(shown[row])->showWindow();
}

void VKLSpacesChooseTableView::keyPressEvent(QKeyEvent* event)
{
    // Every key stays here: the list's own keys (arrows, Return, type-ahead) do nothing.
    event->accept();
    const Rules::KeyCommand command = Rules::keyCommand(VKLKeyEventAdapter::keyEvent(*event));
    switch (command.kind) {
    case Rules::KeyCommand::Kind::none:
        break;
    case Rules::KeyCommand::Kind::close:
        Q_EMIT closeRequested();
        break;
    case Rules::KeyCommand::Kind::open:
        // The row may lie past the end of the list; openWorkspace() checks it.
        openWorkspace(command.row);
        break;
    }
}
