/*
 * Lists applications in a two-level tree, group headings above application rows, and hands the
 * picked one to the caller's callback at most once. The constructor builds the widgets and has
 * fill() copy the applications into m_apps, each row keeping its index into that vector. Typing
 * hides rows and headings, moves the current item when it has been hidden, and then decides
 * whether Open is enabled. The button, a double click and Return all end in openCurrent(), which
 * checks the row again, closes the window and then calls the callback.
 */
#include "VKLApplicationChooserWindow.h"

#include "Platform/Desktop/ApplicationIcon.h"
#include "SpaceView/VKLApplicationChoices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Holds a row's index into m_apps. Headings leave it unset, which is how appIndex() tells them
// apart; their group key goes under the next role.
constexpr int appRole = Qt::UserRole + 1;

} // namespace

VKLApplicationChooserWindow::VKLApplicationChooserWindow(const VKLApplicationChoiceRequest& request,
                                                         VKLApplicationChooser::Answer chosen,
                                                         QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_chosen(std::move(chosen))
    , m_search(new QLineEdit(this))
    , m_list(new QTreeView(this))
    , m_model(new QStandardItemModel(this))
    , m_always(new QCheckBox(tr("Always use for this type"), this))
    , m_open(new QPushButton(tr("Open"), this))
{
    // close() only schedules the deletion for the event loop, so openCurrent() can still finish
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("applicationChooser"));
    setWindowTitle(request.title);
    resize(440, 520);

    auto* message = new QLabel(request.message, this);
    message->setWordWrap(true);
    m_search->setPlaceholderText(tr("Search Applications"));
    m_search->setClearButtonEnabled(true);
    // The filter sees the field's keys before the field does, which lets eventFilter() pass the
    // vertical ones to the list.
    m_search->installEventFilter(this);
    m_list->setModel(m_model);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    // The user cannot fold a group; fill() expands them all once from code, which this setting
    // does not prevent.
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setIconSize(QSize(24, 24));
    // Without a MIME type there is nothing to tie a lasting choice to, so the box is hidden and
    // openCurrent() reports false for it.
    m_always->setVisible(!request.mimeType.isEmpty());
    m_always->setToolTip(request.typeDescription);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    m_open->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_always);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_open);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    fill(request);
    connect(m_search, &QLineEdit::textChanged, this, &VKLApplicationChooserWindow::applySearch);
    // The selection model exists only since setModel() above, and the connection must precede
    // selectFirstShown() below, so that the first selection already updates the Open button.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &VKLApplicationChooserWindow::currentChanged);
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (appIndex(index) >= 0)
            openCurrent();
    });
    connect(m_open, &QPushButton::clicked, this, &VKLApplicationChooserWindow::openCurrent);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    selectFirstShown();
    m_search->setFocus(Qt::OtherFocusReason);
}

void VKLApplicationChooserWindow::fill(const VKLApplicationChoiceRequest& request)
{
    // The grouping and its order come from VKLApplicationChoices; the rows are added in exactly
    // that order.
    const VKLApplicationChoices choices(request.apps, request.registered);
    for (const VKLApplicationGroup& group : choices.groups()) {
        auto* heading = new QStandardItem(group.title);
        // Not enabled, so the arrow keys pass over it; drawn in the normal colour all the same.
        heading->setFlags(Qt::NoItemFlags);
        heading->setForeground(palette().windowText());
        QFont bold = font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setData(group.key, appRole + 1);
        for (const VKLCatalogApp& app : group.apps) {
            auto* row =
                new QStandardItem(platform::applicationIcon(app.iconName), app.displayName());
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The index is taken before the push_back below, so it is the position the application
            // is about to get. With groups of 2 and 3 applications, the second group's first row
            // stores 2, so the numbering runs on across groups.
            row->setData(int(m_apps.size()), appRole);
            row->setToolTip(app.identifier);
            m_apps.push_back(app);
            heading->appendRow(row);
        }
        m_model->appendRow(heading);
    }
    m_list->expandAll();
}

int VKLApplicationChooserWindow::appIndex(const QModelIndex& index) const
{
    // Validity is tested rather than the number, because 0 is a real application: the first one.
    // An invalid index yields an invalid value too, and so -1.
    const QVariant value = index.data(appRole);
    return value.isValid() ? value.toInt() : -1;
}

QStringList VKLApplicationChooserWindow::shownRows() const
{
    // Rows under a hidden heading are skipped as a whole; the others read as "Group title:
    // Application name".
    QStringList rows;
    for (int group = 0; group < m_model->rowCount(); ++group) {
        if (m_list->isRowHidden(group, {}))
            continue;
        const QModelIndex heading = m_model->index(group, 0);
        for (int row = 0; row < m_model->rowCount(heading); ++row) {
            if (!m_list->isRowHidden(row, heading))
                rows.append(heading.data().toString() + QStringLiteral(": ") +
                            m_model->index(row, 0, heading).data().toString());
        }
    }
    return rows;
}

// Rows are hidden, not removed: the model stays as built and the list keeps its items.
void VKLApplicationChooserWindow::applySearch(const QString& text)
{
    for (int group = 0; group < m_model->rowCount(); ++group) {
        const QModelIndex heading = m_model->index(group, 0);
        bool anyShown = false;
        for (int row = 0; row < m_model->rowCount(heading); ++row) {
            // Rows below a heading carry an index from fill(), so the cast to an unsigned size
            // never meets -1.
            const int app = appIndex(m_model->index(row, 0, heading));
            const bool shown = VKLApplicationChoices::matches(m_apps[std::size_t(app)], text);
            m_list->setRowHidden(row, heading, !shown);
            anyShown = anyShown || shown;
        }
        // A heading stays only while at least one of its rows matches, so no empty group is left
        // in the list.
        m_list->setRowHidden(group, {}, !anyShown);
    }
    // A current row that still matches is kept, so typing more letters does not lose the user's
    // pick.
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid() || m_list->isRowHidden(current.row(), current.parent()))
        selectFirstShown();
    // Hiding rows changes no current index and so emits no signal; the button is brought up to
    // date by hand.
    currentChanged();
}

void VKLApplicationChooserWindow::selectFirstShown()
{
    for (int group = 0; group < m_model->rowCount(); ++group) {
        if (m_list->isRowHidden(group, {}))
            continue;
        const QModelIndex heading = m_model->index(group, 0);
        for (int row = 0; row < m_model->rowCount(heading); ++row) {
            if (!m_list->isRowHidden(row, heading)) {
                m_list->setCurrentIndex(m_model->index(row, 0, heading));
                return;
            }
        }
    }
    // With no row shown the current item is cleared, so that a hidden application cannot be
    // opened.
    m_list->setCurrentIndex({});
}

void VKLApplicationChooserWindow::currentChanged()
{
    const QModelIndex current = m_list->currentIndex();
    m_open->setEnabled(appIndex(current) >= 0 &&
                       !m_list->isRowHidden(current.row(), current.parent()));
}

void VKLApplicationChooserWindow::openCurrent()
{
    // Return arrives here without passing through the Open button, so its disabled state is no
    // protection and the row is checked again.
    const QModelIndex current = m_list->currentIndex();
    const int app = appIndex(current);
    if (app < 0 || m_list->isRowHidden(current.row(), current.parent()))
        return;
    // Built before close(): closing hides the check box, after which isVisible() would be false
    // and the user's tick lost.
    const VKLApplicationChoice choice{m_apps[std::size_t(app)],
                                      m_always->isVisible() && m_always->isChecked()};
    // The callback moves to a local and the member is cleared, so a second call finds nothing to
    // answer. It runs after close(), when the window is already off the screen, and uses only
    // local values.
    VKLApplicationChooser::Answer chosen = std::move(m_chosen);
    m_chosen = nullptr;
    close();
    if (chosen)
        chosen(choice);
}

void VKLApplicationChooserWindow::keyPressEvent(QKeyEvent* event)
{
    // The base is a plain QWidget, not a QDialog, so Escape and Return have to be handled here.
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrent();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Up, Down and the page keys typed in the search field move in the list, so a search and a
// pick need no change of focus.
bool VKLApplicationChooserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // A fresh event without modifiers, so Shift+Down in the field moves in the list just
            // as Down does. Returning true keeps the original key from the field.
            QKeyEvent moved(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(m_list, &moved);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
