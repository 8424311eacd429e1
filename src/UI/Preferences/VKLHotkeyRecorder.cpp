/*
 * Turns key presses into one shortcut, shown in a read-only line. event() takes keys before Qt can
 * use them for shortcuts or focus, and keyPressEvent() sorts out modifiers and Escape, translates
 * the key and asks the settings model whether to refuse it. setHotkey() only changes the text, so
 * the code that accepts or clears a shortcut emits recorded() itself.
 */
#include "VKLHotkeyRecorder.h"

#include "App/VKLAppMenus.h"
#include "App/VKLHotkeySettingsModel.h"
#include "Platform/Runtime/KeyCodes.h"
#include "UI/Basic/VKLKeyEventAdapter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

VKLHotkeyRecorder::VKLHotkeyRecorder(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(tr("Type shortcut"));
    // Delete and Backspace are keys to record like any other; clearing has its own button.
    QAction* clear = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                               QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearHotkey"));
    clear->setText(tr("Clear"));
    clear->setToolTip(tr("No shortcut"));
    connect(clear, &QAction::triggered, this, [this] {
        setHotkey(std::nullopt);
        Q_EMIT recorded(std::nullopt);
    });
}

void VKLHotkeyRecorder::setHotkey(const std::optional<VKLHotkey>& hotkey)
{
    setText(VKLAppMenus::shortcutText(hotkey));
}

bool VKLHotkeyRecorder::event(QEvent* event)
{
    // Tab and the program's own shortcuts are keys to record here, not to act on.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary press instead of
        // triggering a shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Called directly, because the base class's event() would use Tab to move the focus.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void VKLHotkeyRecorder::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A modifier pressed alone is passed over in silence: for Ctrl+K the press of Ctrl ends here,
    // and K then arrives with Ctrl among its modifiers.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
        key == Qt::Key_AltGr || key == Qt::Key_unknown)
        return;
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    // Only a bare Escape gives up; with a modifier held it goes on as a key to record.
    if (held == Qt::NoModifier && key == Qt::Key_Escape) {
        Q_EMIT cancelled();
        return;
    }
    const auto description = platform::shortcutDescription(VKLKeyEventAdapter::keyEvent(*event));
    const VKLHotkey hotkey(description.value_or(QString()));
    if (!description || hotkey.key.isEmpty()) {
        refuse(tr("No such key here"));
        return;
    }
    if (const auto reason = VKLHotkeySettingsModel::refusal(hotkey, m_desktopWide)) {
        refuse(*reason);
        // This has to follow refuse(), which sets the tool tip to the reason alone.
        setToolTip(QStringLiteral("%1: %2").arg(VKLAppMenus::shortcutText(hotkey), *reason));
        return;
    }
    setToolTip({});
    setHotkey(hotkey);
    Q_EMIT recorded(hotkey);
}

void VKLHotkeyRecorder::refuse(const QString& reason)
{
    QApplication::beep();
    setText(reason);
    setToolTip(reason);
    // setText() leaves the cursor at the end; moving it to the start shows the beginning of a
    // reason too long for the field.
    setCursorPosition(0);
}
