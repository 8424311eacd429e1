#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class VKLFileOperationConflictPresenter;

// Empties the user's trash folders (the home trash and those of the mounted volumes): lists
// them on a worker, asks once, then erases everything in one task that cannot be undone. A
// folder that does not exist is skipped; one that cannot be listed stops the run with an alert
// naming it, before anything is erased. Nothing waits in a nested event loop.
class VKLTrashEmptier : public QObject {
    Q_OBJECT
public:
    explicit VKLTrashEmptier(QObject* parent = nullptr);

    // Starts a run for the window whose controller answers the task's questions. While a run
    // lists or asks, another request is ignored.
    void emptyTrash(std::weak_ptr<VKLFileOperationConflictPresenter> controller = {});
    bool isRunning() const { return m_running; }

    // What a run found: the paths to erase in folder order, or the reason it cannot go on.
    struct Listing {
        QStringList items;
        QStringList trashFolders;
        std::optional<QString> error;
    };
    // The listing of these volume roots' trash folders and the home trash. Any thread.
    static Listing list(const QStringList& volumeRoots);

Q_SIGNALS:
    // A run has ended: erased (a task started), cancelled, nothing to erase or failed.
    void finished();

private:
    void listed(const Listing& listing);
    void end();

    bool m_running = false;
    std::weak_ptr<VKLFileOperationConflictPresenter> m_controller;
};
