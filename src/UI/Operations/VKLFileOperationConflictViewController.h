#pragma once

#include "Operations/VKLFileOperation.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class VKLFileOperationConflictRequest;

// The question when a copy or move finds its destination taken: the item's icon and name (cut
// in the middle where the screen is too narrow for it), a note comparing the existing target
// with it, an apply-to-all box and four answers. Shown with show(), modal for the whole
// application but never in a nested event loop; it holds the request and answers through it.
// The window has no close button and no title; Escape and a close by the window manager answer
// stop, which replaces nothing.
class VKLFileOperationConflictViewController : public QDialog {
    Q_OBJECT
public:
    VKLFileOperationConflictViewController(std::shared_ptr<VKLFileOperationConflictRequest> request,
                                           QWidget* parent = nullptr);
    ~VKLFileOperationConflictViewController() override;

    const std::shared_ptr<VKLFileOperationConflictRequest>& request() const { return m_request; }
    QLabel* iconImageView() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* noteLabel() const { return m_note; }
    QCheckBox* applyToAllButton() const { return m_applyToAll; }
    QPushButton* button(VKLFileOperationConflictAction action) const;

    // Hands the answer to the task (with the box's state, shown or not) and closes. The dialog
    // also closes when its task has gone meanwhile: it has no other way out.
    void answer(VKLFileOperationConflictAction action);

    // Escape and the window manager's close.
    void reject() override;

private:
    // Keeps the dialog within its screen's free area, however long the item's name.
    void fitNameToScreen(int iconSpacing);
    QPushButton* addAnswer(const QString& title, VKLFileOperationConflictAction action);

    std::shared_ptr<VKLFileOperationConflictRequest> m_request;
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_note = nullptr;
    QCheckBox* m_applyToAll = nullptr;
    QList<std::pair<VKLFileOperationConflictAction, QPushButton*>> m_buttons;
    bool m_answered = false;
};
