#pragma once

#include "Sidebar/VKLBookmarkNameEditor.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class VKLPopover;

// Told when the bookmark-name editor has stored a name.
class VKLEditBookmarkDelegate {
public:
    virtual ~VKLEditBookmarkDelegate() = default;
    virtual void editBookmarkDidChangeName() = 0;
};

// The bookmark-name editor shown in a pop-over beside a bookmark row: the bookmark's path, its
// name (the default name as placeholder) and a button; Return or the button saves and closes.
class VKLEditBookmarkViewController : public QWidget {
    Q_OBJECT
public:
    explicit VKLEditBookmarkViewController(const QString& url, QWidget* parent = nullptr);

    void setDelegate(VKLEditBookmarkDelegate* delegate) { m_delegate = delegate; }
    void setPopover(VKLPopover* popover);

    QLabel* pathLabel() const { return m_pathLabel; }
    QLineEdit* nameTextField() const { return m_nameTextField; }

    // Stores the typed name (or removes it), tells the delegate and closes the pop-over.
    void saveDisplayName();

private:
    VKLBookmarkNameEditor m_editor;
    QLabel* m_pathLabel;
    QLineEdit* m_nameTextField;
    VKLEditBookmarkDelegate* m_delegate = nullptr;
    QPointer<VKLPopover> m_popover;
};
