/*
 * Lets the user rename one bookmark in a small form. The constructor fills the form from the name
 * editor built for the given url, and both ways of saving run the same method, which stores the
 * text, then tells the delegate, then closes the pop-over. Delegate and pop-over are optional and
 * are set after construction.
 */
#include "VKLEditBookmarkViewController.h"

#include "UI/Basic/VKLPopover.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VKLEditBookmarkViewController::VKLEditBookmarkViewController(const QString& url, QWidget* parent)
    : QWidget(parent)
    , m_editor(url)
    , m_pathLabel(new QLabel(this))
    , m_nameTextField(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    m_pathLabel->setText(m_editor.pathText());
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pathLabel->setMaximumWidth(320);
    m_pathLabel->setWordWrap(true);
    m_nameTextField->setText(m_editor.name());
    m_nameTextField->setPlaceholderText(m_editor.defaultName());
    m_nameTextField->setMinimumWidth(240);
    auto* save = new QPushButton(tr("Save"), this);
    save->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(m_nameTextField, 1);
    row->addWidget(save);
    layout->addWidget(m_pathLabel);
    layout->addLayout(row);
    // Focus given to this widget as a whole lands in the name field.
    setFocusProxy(m_nameTextField);
    connect(m_nameTextField, &QLineEdit::returnPressed, this,
            &VKLEditBookmarkViewController::saveDisplayName);
    connect(save, &QPushButton::clicked, this, &VKLEditBookmarkViewController::saveDisplayName);
}

void VKLEditBookmarkViewController::setPopover(VKLPopover* popover)
{
    m_popover = popover;
}

void VKLEditBookmarkViewController::saveDisplayName()
{
    // Stored before the delegate is told, so a delegate that reloads names finds the new one.
    m_editor.save(m_nameTextField->text());
    if (m_delegate)
        m_delegate->editBookmarkDidChangeName();
    if (m_popover)
        m_popover->close();
}
