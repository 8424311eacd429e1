#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QMenu;
class QToolButton;
class VKLToolbarItem;
class VKLToolbarTarget;
struct VKLToolbarState;

// The toolbar strip of a workspace window: its items in the arrangement's order, spaces and a
// flexible space between them. It finds items by identifier, takes the state the active pane
// asks for, and adds or removes the terminal and editor items as their settings change (a
// customised arrangement stores that change).
// Items that do not fit the strip's width are hidden from the end and offered in the "»" menu
// through their menu forms. The context menu switches the small size and opens the
// customisation; every strip follows a change of the shared arrangement.
class VKLToolbar : public QWidget {
    Q_OBJECT
public:
    explicit VKLToolbar(VKLToolbarTarget& target, QWidget* parent = nullptr);
    ~VKLToolbar() override;

    // Builds the items of the arrangement (identifiers without an item are left out).
    void setItems(const QStringList& identifiers);
    // Builds the shared arrangement in the shared size.
    void showSharedArrangement();
    QStringList identifiers() const;
    // The first item of the identifier; null when the toolbar holds none.
    VKLToolbarItem* item(const QString& identifier) const;
    void insertItem(int index, const QString& identifier);
    void removeItem(const QString& identifier);

    // Enabled states, view type and history as a pane asks; items the toolbar lacks are skipped.
    // The last state is given again to the items of a rebuilt arrangement.
    void apply(const VKLToolbarState& state);
    // The terminal (or editor) setting changed: its item leaves with an empty setting, comes in
    // at its place with a program, and is enabled exactly when a program is set.
    void openInTerminalChanged();
    void openInEditorChanged();
    // Regular controls in the regular size mode, small ones otherwise.
    void setRegularSize(bool regular);
    // The small size: small controls and icons.
    void setSmallSize(bool small);
    bool isSmallSize() const { return m_small; }

    // The identifiers shown in the strip and those moved to the overflow menu.
    QStringList shownIdentifiers() const;
    QStringList overflowIdentifiers() const;
    QToolButton* overflowButton() const { return m_overflowButton; }
    // The strip's context menu, made anew (owned by the caller).
    QMenu* makeContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The items were built anew after the shared arrangement changed.
    void itemsRebuilt();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Slot {
        QString identifier;
        QWidget* widget;
    };
    QWidget* makeWidget(const QString& identifier);
    // Makes the item and puts it in the row at the index, without laying the row out; false
    // when no such item can be made.
    bool placeItem(int index, const QString& identifier);
    void programChanged(const QString& identifier, bool hasProgram, int index);
    // Stores the change in the shared arrangement when the user customised it.
    void keepInArrangement(const QString& identifier, bool hasProgram);
    int slotWidth(const Slot& slot) const;
    void relayout();
    void fillOverflowMenu();
    void arrangementChanged();

    VKLToolbarTarget& m_target;
    std::vector<Slot> m_slots;
    int m_shownCount = 0;
    bool m_small = false;
    QToolButton* m_overflowButton;
    QMenu* m_overflowMenu;
    std::unique_ptr<VKLToolbarState> m_lastState;
};
