/*
 * Adapts QTextEdit to editing a single name: keys that end the edit are turned into delegate
 * calls, and pasted or dropped text is flattened to one paragraph before it goes in. textSize()
 * tells the enclosing box how much room the text needs.
 */
#include "VKLAutoTextView.h"

#include "VKLAutoTextViewDelegate.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <memory>

VKLAutoTextView::VKLAutoTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without a margin the measured size is that of the text alone.
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAnywhere);
    document()->setDefaultTextOption(option);
}

QSizeF VKLAutoTextView::textSize(double wrapWidth) const
{
    // Measured on a copy, since setting the width on the live document would lay out the text on
    // screen again. The clone has no parent, so the pointer must delete it.
    const std::unique_ptr<QTextDocument> measured(document()->clone());
    measured->setTextWidth(wrapWidth);
    return QSizeF(measured->idealWidth(), measured->size().height());
}

void VKLAutoTextView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (m_delegate)
            m_delegate->renameEditorText();
        // Returns without the base class even when no delegate is set, so these keys never change
        // the text.
        return;
    case Qt::Key_Escape:
        if (m_delegate)
            m_delegate->renameEditorCancel();
        return;
    default:
        QTextEdit::keyPressEvent(event);
    }
}

bool VKLAutoTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void VKLAutoTextView::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    // A name holds no line breaks.
    QString text = source->text();
    // A Windows line break becomes one space: "a\r\nb" turns into "a b".
    text.replace(u'\n', u' ');
    text.remove(u'\r');
    // The empty format keeps the inserted text free of formatting; a selection is replaced by it.
    textCursor().insertText(text, QTextCharFormat());
}
