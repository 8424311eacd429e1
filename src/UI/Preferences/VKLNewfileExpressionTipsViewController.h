#pragma once

#include "UI/Basic/VKLViewController.h"

class QLabel;

// The content of the date-expression tips: three example names with what each would give
// now, so the times shown are those of the click.
class VKLNewfileExpressionTipsViewController : public VKLViewController {
    Q_OBJECT
public:
    explicit VKLNewfileExpressionTipsViewController(QWidget* parent = nullptr);

    // The examples text, at the expansion's clock and locale.
    static QString examplesText();

    QLabel* examplesTextView = nullptr;
};
