#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QHBoxLayout;
class VKLToolbarItem;
class VKLToolbarTarget;
struct VKLToolbarState;

// The toolbar strip of a workspace window: its items in the arrangement's order, spaces and a
// flexible space between them. It finds items by identifier, takes the state the active pane
// asks for, and adds or removes the terminal and editor items as their settings change.
class VKLToolbar : public QWidget {
    Q_OBJECT
public:
    explicit VKLToolbar(VKLToolbarTarget& target, QWidget* parent = nullptr);

    // Builds the items of the arrangement (identifiers without an item are left out).
    void setItems(const QStringList& identifiers);
    QStringList identifiers() const;
    // The first item of the identifier; null when the toolbar holds none.
    VKLToolbarItem* item(const QString& identifier) const;
    void insertItem(int index, const QString& identifier);
    void removeItem(const QString& identifier);

    // Enabled states, view type and history as a pane asks; items the toolbar lacks are skipped.
    void apply(const VKLToolbarState& state);
    // The terminal (or editor) setting changed: its item leaves with an empty setting, comes in
    // at its place with a program, and is enabled exactly when a program is set.
    void openInTerminalChanged();
    void openInEditorChanged();
    // Regular controls in the regular size mode, small ones otherwise.
    void setRegularSize(bool regular);

private:
    struct Slot {
        QString identifier;
        QWidget* widget;
    };
    QWidget* makeWidget(const QString& identifier);
    void programChanged(const QString& identifier, bool hasProgram, int index);

    VKLToolbarTarget& m_target;
    QHBoxLayout* m_layout;
    std::vector<Slot> m_slots;
};
