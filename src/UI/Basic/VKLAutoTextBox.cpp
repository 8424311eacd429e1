/*
 * Sizes the editor to its text: each change of the document or the limits calls updateGeometry(),
 * which makes the surrounding layout ask sizeHint() again, and that measures the text anew.
 */
#include "VKLAutoTextBox.h"

#include "Core/VKLNameSelection.h"
#include "VKLAutoTextView.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

VKLAutoTextBox::VKLAutoTextBox(QWidget* parent)
    : QWidget(parent)
{
    m_textView = new VKLAutoTextView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    m_textView->verticalScrollBar()->setFixedWidth(8);
    connect(m_textView->document(), &QTextDocument::contentsChanged, this,
            [this] { updateGeometry(); });
    // Fixed both ways, so a layout gives the box exactly its size hint and does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VKLAutoTextBox::setMaxWidth(double width)
{
    m_maxWidth = width;
    updateGeometry();
}

void VKLAutoTextBox::setMaxHeight(double height)
{
    m_maxHeight = height;
    updateGeometry();
}

void VKLAutoTextBox::beginEditing(const QString& name)
{
    m_textView->setPlainText(name);
    QTextCursor cursor(m_textView->document());
    // The new cursor starts at 0 and keeps its anchor there, so moving it selects the first
    // characters up to the returned length.
    cursor.setPosition(int(baseNameSelectionLength(name, m_isFilename)), QTextCursor::KeepAnchor);
    m_textView->setTextCursor(cursor);
    updateGeometry();
}

QSize VKLAutoTextBox::sizeHint() const
{
    const QSizeF text = m_textView->textSize(m_maxWidth);
    // A maximum height of 0 means no limit.
    const double height = m_maxHeight > 0 ? std::min(text.height(), m_maxHeight) : text.height();
    // One point more than the text, so the caret fits after the last character.
    const int width = int(std::ceil(text.width())) + 1;
    // A text 41.3 wide gives 42 + 1 = 43; an empty one would give 1 and is raised to 2, so that
    // the caret stays visible.
    return QSize(std::max(width, 2), int(std::ceil(height)));
}
