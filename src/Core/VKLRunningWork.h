#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

// The long work a user started besides file operations (an archive being written, a volume
// being ejected), listed by the services that run it so that quitting can name it and stop it.
// The file operations are listed by their manager. Main thread.
class VKLRunningWork : public QObject {
    Q_OBJECT
public:
    using Id = quint64;

    static VKLRunningWork& shared();

    // Lists the work under its title ("Compressing “Archive.zip”..."); `stop` asks it to end
    // (it is removed once it has). Returns the id to remove it with.
    Id add(const QString& title, std::function<void()> stop);
    // An id not listed changes nothing.
    void remove(Id id);

    QStringList titles() const;
    bool isEmpty() const { return m_work.empty(); }
    // Asks every listed work to end.
    void stopAll();

Q_SIGNALS:
    // Work was listed or removed.
    void changed();

private:
    struct Work {
        Id id;
        QString title;
        std::function<void()> stop;
    };
    std::vector<Work> m_work;
    Id m_nextId = 1;
};
