#pragma once

#include "UI/Basic/WeakDelegate.h"
#include "UI/Operations/VKLFileProgressController.h"
#include "VKLFileArchiveDelegate.h"

#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

class VKLZipArchiver;

// The sheet that compresses selected items into one ZIP archive: it names and reserves the
// archive, collects and writes on a worker, shows the bytes written, then optionally trashes or
// deletes the selected items and ends. Stop ends the sheet at once; the worker removes its
// unfinished archive by itself. The settings are read afresh at every run.
class VKLFileArchiveController : public VKLFileProgressController {
    Q_OBJECT
public:
    explicit VKLFileArchiveController(QStringList paths, QWidget* parent = nullptr);
    ~VKLFileArchiveController() override;

    // Shows a new sheet over `parent`'s window (modal to it) and starts it. The sheet deletes
    // itself when it ends.
    static VKLFileArchiveController*
    present(const QStringList& paths, VKLFileArchiveDelegate* delegate, QWidget* parent = nullptr);

    void setDelegate(VKLFileArchiveDelegate* delegate) { m_delegate = delegate; }
    const QStringList& paths() const { return m_paths; }
    // The archive's path, once decided.
    const std::optional<QString>& outputPath() const { return m_outputPath; }

    // Names and reserves the archive, then starts the worker.
    void start();
    void onCancelClicked() override;

private:
    void collected(int fileCount, const QString& onlyFileName);
    void workerEnded(int outcome, const QString& error);
    void afterArchiving();
    void updateProgress();
    void finish(bool success);

    QStringList m_paths;
    std::optional<QString> m_outputPath;
    std::shared_ptr<VKLZipArchiver> m_archiver;
    WeakDelegate<VKLFileArchiveDelegate> m_delegate;
    QTimer m_progressTimer;
    bool m_stopped = false;
    bool m_finished = false;
};
