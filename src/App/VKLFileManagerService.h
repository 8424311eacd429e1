#pragma once

#include "Platform/Runtime/WorkerPool.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class VKLOpenRequestBatch;

// The desktop's file-manager service "org.freedesktop.FileManager1" on the session bus:
// ShowFolders becomes an open request, ShowItems the reveal entry, ShowItemProperties the
// same (there is no properties window to show). Only "file:" URIs are taken. The name is owned
// only while this program is the desktop's folder viewer, and never taken from another owner.
// Main thread.
class VKLFileManagerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    static const QString& serviceName();
    static const QString& objectPath();

    // `isFolderViewer` answers whether we are the desktop's folder viewer; by default
    // VKLDefaultFolderViewer asks the desktop.
    VKLFileManagerService(QDBusConnection bus, VKLOpenRequestBatch& requests,
                          std::function<bool()> isFolderViewer = {});
    // As above, the bus asked of `connect` only once the name is to be taken: connecting to the
    // session bus waits for its answer, and a program that is not the folder viewer needs no
    // bus at all. updateInBackground() connects on its worker.
    VKLFileManagerService(std::function<QDBusConnection()> connect, VKLOpenRequestBatch& requests,
                          std::function<bool()> isFolderViewer = {});
    ~VKLFileManagerService() override;

    // Takes or gives up the name as the folder-viewer answer now says. No bus, or a name
    // another program holds, is said in one logged line. Returns whether we own the name.
    bool update();
    // As update(), but the desktop is asked on a worker thread (it reads every application's
    // desktop entry); the name is taken or given up on the main thread once the answer is in.
    void updateInBackground();
    bool ownsName() const { return m_owned; }

public Q_SLOTS:
    void ShowFolders(const QStringList& uris, const QString& startupId);
    void ShowItems(const QStringList& uris, const QString& startupId);
    void ShowItemProperties(const QStringList& uris, const QString& startupId);

private:
    // Asks `isFolderViewer` and connects to the bus on the worker; applies on the main thread.
    void answerOnWorker(std::function<bool()> isFolderViewer);
    bool apply(bool isFolderViewer);
    QDBusConnection& bus();
    bool take();
    void release();
    static QStringList localPaths(const QStringList& uris);

    std::function<QDBusConnection()> m_connect;
    std::optional<QDBusConnection> m_bus;
    VKLOpenRequestBatch& m_requests;
    std::function<bool()> m_isFolderViewer;
    bool m_owned = false;
    // Asking whether we are the folder viewer reads every desktop entry; joined first when the
    // service goes.
    std::unique_ptr<platform::WorkerPool> m_workers =
        std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.fm-service"), 1);
};
