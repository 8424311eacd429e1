/*
 * Shows sample `$date(...)` file names beside the names they expand to, in one label whose text is
 * computed once, when the controller is constructed.
 */
#include "VKLNewfileExpressionTipsViewController.h"

#include "Core/VKLDateExpression.h"

#include <QLabel>
#include <QVBoxLayout>

VKLNewfileExpressionTipsViewController::VKLNewfileExpressionTipsViewController(QWidget* parent)
    : VKLViewController(parent)
{
    examplesTextView = new QLabel(examplesText(), this);
    examplesTextView->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 4);
    layout->addWidget(examplesTextView);
}

QString VKLNewfileExpressionTipsViewController::examplesText()
{
    // Clock and locale are read once before the loop, so all examples describe the same instant
    // even if a second passes while they are formatted.
    const QDateTime now = VKLDateExpression::now();
    const QString locale = VKLDateExpression::locale();
    QString text;
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "MMM d, EEEE, h:mm a", "MMMM yyyy"}) {
        const QString p = QString::fromLatin1(pattern);
        text += QStringLiteral("$date(") + p + QStringLiteral(").txt  =>  ") +
                VKLDateExpression::format(p, now, locale) + QStringLiteral(".txt\n\n");
    }
    return text;
}
