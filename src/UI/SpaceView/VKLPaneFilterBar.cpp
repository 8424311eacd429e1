/*
 * A strip with a label, a text field and a close button that stays hidden until open() shows it.
 * Edits of the field go out as textChanged. Escape and the close button both run dismiss() and
 * then emit dismissed(), while Return, Enter and Down emit leftForRows() and leave the bar as it
 * is. These keys are caught by an event filter on the field, before the field sees them.
 */
#include "VKLPaneFilterBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

VKLPaneFilterBar::VKLPaneFilterBar(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("paneFilterBar"));
    setAutoFillBackground(true);
    m_field->setObjectName(QStringLiteral("paneFilterField"));
    m_field->setPlaceholderText(tr("Filter by name"));
    m_field->installEventFilter(this);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close the filter"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 2, 5, 2);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(tr("Filter:"), this));
    layout->addWidget(m_field, 1);
    layout->addWidget(m_close);
    connect(m_field, &QLineEdit::textChanged, this, &VKLPaneFilterBar::textChanged);
    connect(m_close, &QToolButton::clicked, this, [this] {
        dismiss();
        Q_EMIT dismissed();
    });
    hide();
}

QString VKLPaneFilterBar::text() const
{
    // isHidden() tells only of the bar's own hiding, so an opened bar still gives its text while
    // its window is off screen, where isVisible() would be false.
    return isHidden() ? QString() : m_field->text();
}

void VKLPaneFilterBar::open()
{
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void VKLPaneFilterBar::dismiss()
{
    // The pane takes the keyboard before the bar goes: hidden with it, the bar would hand it to
    // the next widget of the window, another pane's rows, which would make that pane the active
    // one (and the next key would act there).
    if (isAncestorOf(QApplication::focusWidget()) && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    // Clearing a field that held text emits textChanged with an empty string. A call of dismiss()
    // from code therefore sends that signal but not dismissed().
    m_field->clear();
    hide();
}

bool VKLPaneFilterBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier and counts as plain; with another modifier, as in
    // Shift+Return, the key goes on to the field.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
        dismiss();
        Q_EMIT dismissed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        Q_EMIT leftForRows();
        return true;
    default:
        return false;
    }
}
