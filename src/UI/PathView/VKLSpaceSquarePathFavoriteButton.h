#pragma once

#include <QPushButton>

// The bookmark button at the right end of the path bar: a toggle whose state says whether the
// shown folder is a bookmark. A click flips the state and emits clicked(); the pane then adds or
// removes the bookmark and sets the state it ended with.
class VKLSpaceSquarePathFavoriteButton : public QPushButton {
    Q_OBJECT
public:
    explicit VKLSpaceSquarePathFavoriteButton(QWidget* parent = nullptr);

    bool state() const { return isChecked(); }
    // Also sets the tool tip: "Remove the Bookmark" when on, "Add a bookmark" when off.
    void setState(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
};
