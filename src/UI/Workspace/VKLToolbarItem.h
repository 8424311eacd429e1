#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;

// One item of a workspace window's toolbar: its control with the label below it, and the form
// it takes in the toolbar's overflow menu (none for items without one). Disabling the item
// disables both, so an overflow entry never acts while its control cannot.
class VKLToolbarItem : public QWidget {
    Q_OBJECT
public:
    VKLToolbarItem(QString identifier, QWidget* control, QWidget* parent = nullptr);

    const QString& identifier() const { return m_identifier; }
    QWidget* control() const { return m_control; }
    QString label() const;
    void setLabel(const QString& label);
    // Hides the label (the toolbar's icon-only mode).
    void setLabelShown(bool shown);

    QAction* menuForm() const { return m_menuForm; }
    // Takes the action; it is deleted with the item.
    void setMenuForm(QAction* action);

    virtual void setItemEnabled(bool enabled);
    bool isItemEnabled() const;

private:
    QString m_identifier;
    QWidget* m_control;
    QLabel* m_label;
    QPointer<QAction> m_menuForm;
};
