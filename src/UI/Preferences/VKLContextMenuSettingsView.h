#pragma once

#include "VKLSettingsView.h"

class QListView;
class QPushButton;
class VKLContextMenuModel;

// The Context Menu tab: which entries the panes' item menu shows and in which order.
class VKLContextMenuSettingsView : public VKLSettingsView {
    Q_OBJECT
public:
    explicit VKLContextMenuSettingsView(QWidget* parent = nullptr);

    void setup() override;
    void reload() override;

    void addSeparator();

    VKLContextMenuModel* model() const { return m_model; }
    QListView* tableView = nullptr;
    QPushButton* addSeparatorButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* restoreDefaultButton = nullptr;
    QPushButton* finderStyleButton = nullptr;

private:
    VKLContextMenuModel* m_model = nullptr;
};
