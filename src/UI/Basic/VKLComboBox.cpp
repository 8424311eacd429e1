/*
 * Sets up an editable combo box with a case-insensitive completer over its own items, which
 * reloadData() opens on demand.
 */
#include "VKLComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>

VKLComboBox::VKLComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Editable comes first: the completer belongs to the line edit, which only an editable box
    // has.
    setEditable(true);
    auto* completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
}

void VKLComboBox::reloadData()
{
    if (count() > 0 && !isListShown())
        completer()->complete();
}

bool VKLComboBox::isListShown() const
{
    return completer() && completer()->popup()->isVisible();
}
