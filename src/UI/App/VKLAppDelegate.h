#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class VKLFileManagerService;
class VKLOpenRequestBatch;
class VKLPasteboardWatch;
class VKLSingleInstance;

// Runs the application's start after the services are set up: hands the launch's folders to
// an instance already running, else opens the first workspace and serves the open requests
// that arrive later (second launches, the desktop's file-manager calls). Remembers the open
// windows when the application quits. Main thread only.
class VKLAppDelegate : public QObject {
    Q_OBJECT
public:
    VKLAppDelegate();
    ~VKLAppDelegate() override;

    // Before anything else is set up: true when an instance already runs and took the
    // launch's paths, so this process only exits (status 0).
    bool handOverToRunningInstance(const QStringList& launchPaths);
    // Once the services are set up: opens the first workspace and the launch's paths.
    void start(const QStringList& launchPaths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openFirstWorkspace();
    void reopen();

    std::unique_ptr<VKLSingleInstance> m_instance;
    std::unique_ptr<VKLOpenRequestBatch> m_requests;
    std::unique_ptr<VKLPasteboardWatch> m_pasteboardWatch;
    std::unique_ptr<VKLFileManagerService> m_fileManagerService;
};
