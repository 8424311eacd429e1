#pragma once

#include <QObject>

// Changes of the launcher lists, as typed signals: the quick launchers (VKLQuickLauncherManager)
// and the index of installed applications (VKLAppManager). Those managers are made anew when
// their shared instances are reset; this object lives on the main thread as long as the
// program (made on first use), so a follower keeps its connections. Followers connect with a
// context object: a receiver that is gone is no longer called.
class VKLLauncherChanges : public QObject {
    Q_OBJECT

public:
    static VKLLauncherChanges& shared();

Q_SIGNALS:
    // The quick launchers were stored; every workspace window rebuilds its launcher buttons.
    void quickLaunchersChanged();
    // A scan of the installed applications finished and its index is in place.
    void appIndexUpdated();

private:
    VKLLauncherChanges();
};
