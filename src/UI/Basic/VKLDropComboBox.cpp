#include "VKLDropComboBox.h"

VKLDropComboBox::VKLDropComboBox(QWidget* parent)
    : VKLDropComboBoxBase(parent)
{
    // Drags over the text go up to the box instead of into the text.
    lineEdit()->setAcceptDrops(false);
}
