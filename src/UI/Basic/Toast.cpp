#include "Toast.h"

#include "ActivityView.h"
#include "Style.h"
#include "ToastView.h"
#include "ViewAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

namespace {

// The host's memory of its last activity overlay.
class ActivityMemo : public QObject {
public:
    explicit ActivityMemo(QWidget& host)
        : QObject(&host)
    {
        setObjectName(QStringLiteral("toast activity"));
    }
    QPointer<ActivityView> view;
};

ActivityMemo* memoOf(QWidget& host)
{
    return host.findChild<ActivityMemo*>(QStringLiteral("toast activity"),
                                         Qt::FindDirectChildrenOnly);
}

} // namespace

ToastView* makeToast(QWidget& host, const QString& message)
{
    auto* toast = new ToastView(message, host); // owned by the host until its fade removes it
    toast->show();
    toast->raise();
    hideAnimated(*toast, DefaultStyle::shared());
    return toast;
}

ActivityView* makeToastActivity(QWidget& host)
{
    auto* view = new ActivityView(host); // owned by the host
    ActivityMemo* memo = memoOf(host);
    if (!memo)
        memo = new ActivityMemo(host);
    memo->view = view;
    auto* effect = new QGraphicsOpacityEffect;
    effect->setOpacity(0);
    view->setGraphicsEffect(effect); // the view owns it; the fade below starts from 0
    view->show();
    view->raise();
    showAnimated(*view, IndicatorStyle::shared());
    return view;
}

void hideToastActivity(QWidget& host)
{
    ActivityMemo* memo = memoOf(host);
    if (memo && memo->view)
        hideAnimated(*memo->view, IndicatorStyle::shared());
}
