#pragma once

#include <QObject>

namespace platform {

// The "Recent" place was brought up to date (RecentFilesRecorder), as a typed signal announced
// on the main thread. The recorder can be replaced; this object lives on the main thread as
// long as the program (made on first use), so a follower keeps its connection. Followers
// connect with a context object: a receiver that is gone is no longer called.
class RecentFilesChanges : public QObject {
    Q_OBJECT

public:
    static RecentFilesChanges& shared();

Q_SIGNALS:
    void changed();

private:
    RecentFilesChanges();
};

} // namespace platform
