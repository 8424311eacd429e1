#pragma once

#include "UI/Basic/VKLPopover.h"
#include "VKLSettingsView.h"

#include <QPointer>

class QListView;
class QPushButton;
class VKLNewFileTemplateModel;

// The New File tab: the template names in menu order, added, removed, renamed in place and
// reordered by drag, each optionally given a template file; a help button shows the date
// expressions with live examples.
class VKLNewfileSettingsView : public VKLSettingsView {
    Q_OBJECT
public:
    explicit VKLNewfileSettingsView(QWidget* parent = nullptr);

    void setup() override;
    void reload() override;

    void addTemplate();
    void removeSelectedTemplates();
    void showExpressionTips();
    // The file chooser's answer for the current row.
    void templateFileChosen(const QString& path);

    VKLNewFileTemplateModel* model() const { return m_model; }
    VKLPopover* tipsPopover() const { return m_tips; }

    QListView* newfilesTableView = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* chooseButton = nullptr;
    QPushButton* helpButton = nullptr;

private:
    void chooseTemplateFile();

    VKLNewFileTemplateModel* m_model = nullptr;
    QPointer<VKLPopover> m_tips;
    int m_chooserRow = -1;
};
