#pragma once

#include <QString>
#include <functional>

class QObject;

// A view's one follower of copy progress: each report of the item writing `target` is handed to
// the owner on the next turn of its event loop (a copy reports often; the owner redraws one row
// then), and none reaches an owner that is gone.
class VKLFileProgressObserver {
public:
    VKLFileProgressObserver() = delete;

    static void observe(QObject* owner, std::function<void(const QString& target)> arrived);
};
