#pragma once

#include <QComboBox>

// An editable combo box whose list opens by itself when new items arrive while the user types.
// The list is a completer's pop-up, so the text keeps the focus and typing goes on.
class VKLComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit VKLComboBox(QWidget* parent = nullptr);

    // After the owner changed the items: opens the list when there is at least one item and it
    // is not open yet; an open list stays open.
    void reloadData();
    bool isListShown() const;
};
