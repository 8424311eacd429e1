#pragma once

#include <QObject>
#include <QString>

// The course of the file operations, announced by their tasks on the main thread. It lives as
// long as the program (made on first use, never replaced), so whatever follows it keeps its
// connections whichever manager runs the tasks.
class VKLFileOperationSignals : public QObject {
    Q_OBJECT

public:
    static VKLFileOperationSignals& shared();

Q_SIGNALS:
    // A task starts (it is listed by then).
    void taskStarted();
    // The item copying `source` to `target` has written `current` of `total` bytes.
    void itemProgress(const QString& source, const QString& target, quint64 total, quint64 current);
    // The item that writes `target` has ended, well or not.
    void itemFinished(const QString& source, const QString& target);
    // A task has ended and left the manager's list.
    void taskFinished();

private:
    VKLFileOperationSignals();
};
