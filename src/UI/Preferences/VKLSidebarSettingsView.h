#pragma once

#include "Services/VKLSidebarSettingsModel.h"
#include "VKLSettingsView.h"

class QCheckBox;
class QListView;
class QPushButton;
class QTabWidget;

// The Sidebar tab: bookmarks, pinned home folders and pinned tags (each a table, pinned rows
// first and reordered by drag), and whether the Locations group shows. The iCloud tab keeps
// its place (inner tab 2) but is hidden: there are no iCloud libraries here.
class VKLSidebarSettingsView : public VKLSettingsView {
    Q_OBJECT
public:
    explicit VKLSidebarSettingsView(QWidget* parent = nullptr);

    void setup() override;
    void reload() override;
    // 1 home folders, 2 iCloud, 3 tags; anything else the bookmarks.
    void selectTab(int index) override;
    void refreshLocations();
    void onLocationClicked();
    void removeSelectedBookmarks();

    VKLSidebarSettingsModel* bookmarks() const { return m_bookmarks; }
    VKLSidebarSettingsModel* homeFolders() const { return m_home; }
    VKLSidebarSettingsModel* tags() const { return m_tags; }

    QTabWidget* tabView = nullptr;
    QListView* bookmarkTableView = nullptr;
    QListView* homeTableView = nullptr;
    QListView* tagsTableView = nullptr;
    QCheckBox* locationButton = nullptr;
    QPushButton* addBookmarkButton = nullptr;
    QPushButton* removeBookmarkButton = nullptr;

private:
    QListView* table(VKLSidebarSettingsModel* model);
    void onAddBookmarkClicked();

    VKLSidebarSettingsModel* m_bookmarks = nullptr;
    VKLSidebarSettingsModel* m_home = nullptr;
    VKLSidebarSettingsModel* m_tags = nullptr;
};
