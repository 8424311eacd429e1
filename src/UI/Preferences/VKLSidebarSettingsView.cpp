/*
 * Shows three list models on inner tabs, with a three-state check box below them. The constructor
 * builds and connects the controls, setup() turns on dragging, and reload() reads the models and
 * the check box state again. Bookmarks are added and removed through their model. The check box
 * has no setting of its own: its state is worked out from two options, whether locations show and
 * which are ignored, and it is also refreshed when a change to the ignored ones is signalled.
 */
#include "VKLSidebarSettingsView.h"

#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"
#include "Core/VKLSidebarListChanges.h"
#include "Platform/Desktop/OpenPanel.h"
#include "Platform/Runtime/StandardLocations.h"
#include "UI/Basic/VKLSubTextItemDelegate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Has to match the place of the iCloud tab in the order of the addTab() calls.
constexpr int iCloudTab = 2;

} // namespace

VKLSidebarSettingsView::VKLSidebarSettingsView(QWidget* parent)
    : VKLSettingsView(parent)
    , m_bookmarks(new VKLSidebarSettingsModel(VKLSidebarSettingsModel::Kind::bookmarks, this))
    , m_home(new VKLSidebarSettingsModel(VKLSidebarSettingsModel::Kind::home, this))
    , m_tags(new VKLSidebarSettingsModel(VKLSidebarSettingsModel::Kind::tags, this))
{
    tabView = new QTabWidget(this);
    bookmarkTableView = table(m_bookmarks);
    homeTableView = table(m_home);
    tagsTableView = table(m_tags);
    auto* bookmarkTab = new QWidget(tabView);
    addBookmarkButton = new QPushButton(QStringLiteral("+"), bookmarkTab);
    removeBookmarkButton = new QPushButton(QStringLiteral("−"), bookmarkTab);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addBookmarkButton);
    buttons->addWidget(removeBookmarkButton);
    buttons->addStretch();
    auto* bookmarkLayout = new QVBoxLayout(bookmarkTab);
    bookmarkLayout->addWidget(bookmarkTableView);
    bookmarkLayout->addLayout(buttons);
    tabView->addTab(bookmarkTab, tr("Bookmarks"));
    tabView->addTab(homeTableView, tr("Home"));
    // An empty page holds index 2, so that Tags gets index 3, the number selectTab() expects.
    tabView->addTab(new QWidget(tabView), tr("iCloud"));
    tabView->setTabVisible(iCloudTab, false);
    tabView->addTab(tagsTableView, tr("Tags"));
    locationButton = new QCheckBox(tr("Show locations"), this);
    // Needed to show the partly checked state, but it also makes clicks step through all three
    // states; onLocationClicked() brings them back to two.
    locationButton->setTristate(true);
    connect(locationButton, &QCheckBox::clicked, this, &VKLSidebarSettingsView::onLocationClicked);
    connect(addBookmarkButton, &QPushButton::clicked, this,
            &VKLSidebarSettingsView::onAddBookmarkClicked);
    connect(removeBookmarkButton, &QPushButton::clicked, this,
            &VKLSidebarSettingsView::removeSelectedBookmarks);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabView);
    layout->addWidget(locationButton);
    connect(&VKLSidebarListChanges::shared(), &VKLSidebarListChanges::sidebarIgnoreLocationsChanged,
            this, &VKLSidebarSettingsView::refreshLocations);
}

QListView* VKLSidebarSettingsView::table(VKLSidebarSettingsModel* model)
{
    auto* view = new QListView(this);
    view->setModel(model);
    // Two folders of one name tell apart by the path under the name.
    view->setItemDelegate(new VKLSubTextItemDelegate(view, VKLSidebarSettingsModel::SubTextRole));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setMinimumHeight(320);
    return view;
}

void VKLSidebarSettingsView::setup()
{
    for (QListView* view : {bookmarkTableView, homeTableView, tagsTableView}) {
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDropIndicatorShown(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        // A plain drag asks for a move, not a copy, as reordering needs.
        view->setDefaultDropAction(Qt::MoveAction);
    }
    tagsTableView->setAlternatingRowColors(true);
}

void VKLSidebarSettingsView::reload()
{
    m_bookmarks->reload();
    m_home->reload();
    m_tags->reload();
    refreshLocations();
}

void VKLSidebarSettingsView::selectTab(int index)
{
    // Only 1 and 3 pass through. The hidden tab 2 and numbers out of range, such as -1, lead to
    // the bookmarks.
    tabView->setCurrentIndex(index == 1 || index == 3 ? index : 0);
}

// The show option decides first: when it is off the box is unchecked, whatever is ignored. When it
// is on, an empty ignore list means checked and any entry means partly checked. Setting the state
// here does not emit clicked, so nothing is stored.
void VKLSidebarSettingsView::refreshLocations()
{
    if (!VKLConf::sidebarShowLocations().value())
        locationButton->setCheckState(Qt::Unchecked);
    else if (VKLConf::sidebarIgnoreLocations().value().isEmpty())
        locationButton->setCheckState(Qt::Checked);
    else
        locationButton->setCheckState(Qt::PartiallyChecked);
}

void VKLSidebarSettingsView::onLocationClicked()
{
    // Qt has already moved the box on when this runs. From unchecked it arrives partly checked,
    // which counts as on and becomes checked; from partly checked it arrives checked; from checked
    // it arrives unchecked, which is off.
    const bool on = locationButton->checkState() != Qt::Unchecked;
    locationButton->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // Either way the click puts the ignore list back to its default, so locations ignored one by
    // one are forgotten. The signal comes after both options are stored, so listeners read the new
    // pair.
    VKLConf::sidebarIgnoreLocations().set(VKLConf::sidebarIgnoreLocations().def());
    VKLConf::sidebarShowLocations().set(on);
    Q_EMIT VKLSettingsChanges::shared().sidebarShowLocationsChanged();
}

void VKLSidebarSettingsView::onAddBookmarkClicked()
{
    platform::OpenPanelRequest request;
    request.prompt = tr("Add");
    request.directory = platform::realHomeDirectory();
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.multipleSelection = true;
    platform::OpenPanel::shared().open(
        request, [page = QPointer(this)](const std::optional<QStringList>& folders) {
            if (page && folders && !folders->isEmpty())
                page->m_bookmarks->addBookmarks(*folders);
        });
}

void VKLSidebarSettingsView::removeSelectedBookmarks()
{
    // Row numbers are gathered before anything is removed, since a removal would change the
    // selection being read. With nothing selected the model gets an empty list.
    QList<int> rows;
    if (auto* selection = bookmarkTableView->selectionModel()) {
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.append(index.row());
    }
    m_bookmarks->removeBookmarks(rows);
}
