#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {
class InstanceServer;
}

// One program per user. A launch first offers its paths to the instance already running (a
// launch without paths stands for a click on the program's icon); when one took them the
// launch ends before making a window. Otherwise it becomes the instance that others hand
// their paths to. A launch's activation token goes with its paths: the running instance
// brings its window forward with it (on Wayland nothing else may take the focus). Main thread.
class VKLSingleInstance {
public:
    enum class Role {
        HandedOver, // another instance took the paths: exit with status 0
        First,      // this process serves the channel
        NoChannel   // the runtime folder is not private: no channel (one printed line)
    };

    // `socketPath` defaults to platform::instanceSocketPath().
    explicit VKLSingleInstance(QString socketPath = {});
    ~VKLSingleInstance();

    Role start(const QStringList& launchPaths, const QString& activationToken = {});

    // What arrives from later launches: paths to open, or none for a click on the icon. The
    // launch's token is adopted before either is called, for the window they bring forward.
    std::function<void(const QStringList& paths)> onOpenPaths;
    std::function<void()> onReopen;

private:
    QString m_socketPath;
    std::unique_ptr<platform::InstanceServer> m_server;
};
