#pragma once

#include <QObject>

// The shared toolbar arrangement (VKLToolbarArrangement) or its size changed, as a typed
// signal; every open toolbar follows it. Followers connect with a context object: a receiver
// that is gone is no longer called. Lives on the main thread as long as the program (made on
// first use).
class VKLToolbarArrangementChanges : public QObject {
    Q_OBJECT

public:
    static VKLToolbarArrangementChanges& shared();

Q_SIGNALS:
    void changed();

private:
    VKLToolbarArrangementChanges();
};
