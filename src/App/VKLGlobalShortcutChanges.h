#pragma once

#include <QObject>

// The status of the system-wide shortcuts (VKLGlobalShortcutMonitor::status) changed, as a
// typed signal. The monitor can be replaced; this object lives on the main thread as long as
// the program (made on first use), so a follower keeps its connection. Followers connect with a
// context object: a receiver that is gone is no longer called.
class VKLGlobalShortcutChanges : public QObject {
    Q_OBJECT

public:
    static VKLGlobalShortcutChanges& shared();

Q_SIGNALS:
    void statusChanged();

private:
    VKLGlobalShortcutChanges();
};
