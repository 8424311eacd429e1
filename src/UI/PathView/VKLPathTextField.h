#pragma once

#include "UI/Basic/DropForwarding.h"
#include "UI/Basic/WeakDelegate.h"
#include "VKLPathTextFieldDelegate.h"

#include <QLineEdit>
#include <functional>

using VKLPathTextFieldBase = RoundedDropField<QLineEdit>;

// The path field that replaces the breadcrumb while the user types a location. A plain line
// edit that keeps the focus while its completion list (an overlay the path bar owns) shows.
// Each edit runs from taking the focus to the first of go, cancel or resign, and ends exactly
// once: `finished` is set by the first and cleared when the field takes the focus again.
// Drags over it go to its drop delegate (setDndDelegate).
class VKLPathTextField : public VKLPathTextFieldBase {
    Q_OBJECT
public:
    // The editing keys the path bar decides on (Escape always cancels).
    enum class Command { Return, Tab, Backtab };
    // Answers whether the command was taken.
    using CommandHandler = std::function<bool(Command)>;

    explicit VKLPathTextField(QWidget* parent = nullptr);

    VKLPathTextFieldDelegate* pathDelegate() const { return m_pathDelegate.get(); }
    void setPathDelegate(VKLPathTextFieldDelegate* delegate) { m_pathDelegate = delegate; }
    void setCommandHandler(CommandHandler handler) { m_commandHandler = std::move(handler); }

    bool isFinished() const { return m_finished; }
    // Ends the current edit by going (pathEntered) or cancelling (pathFieldDidCancel), then
    // resigns. Does nothing once the edit has ended.
    void finish(bool go);
    // Sets `finished`, gives the focus up and reports pathFieldDidEndEditing (once per edit);
    // answers true.
    bool resignFirstResponder();

Q_SIGNALS:
    // After the delegate heard of it.
    void editingBegan();
    void editingEnded();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool runCommand(Command command);

    WeakDelegate<VKLPathTextFieldDelegate> m_pathDelegate;
    CommandHandler m_commandHandler;
    bool m_finished = false;
    bool m_endReported = false;
};
