/*
 * Compresses a list of paths into a ZIP archive behind a small progress window. present builds the
 * window, ties it to its workspace window and calls start, which settles the output path and hands
 * an archiver to the shared job runner. While the job runs, a timer polls the archiver for its
 * byte counts, and two callbacks bring the collected items and the result to collected and
 * workerEnded. m_finished keeps the ending from running twice, and m_stopped records a cancel, so
 * that a result arriving after it is discarded.
 */
#include "VKLFileArchiveController.h"

#include "Core/FileManagerNotify.h"
#include "Core/VKLConf.h"
#include "Core/VKLSoundManager.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/FileIcons.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Tools/VKLArchiveJobs.h"
#include "Tools/VKLZipArchiver.h"
#include "UI/Basic/VKLWindowController.h"
#include "UI/Operations/VKLMiddleElidedLabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWindow>

namespace {

// The bar counts in thousandths: a byte count does not fit its int.
constexpr int kBarSteps = 1000;

} // namespace

VKLFileArchiveController::VKLFileArchiveController(QStringList paths, QWidget* parent)
    : VKLFileProgressController(parent)
    , m_paths(std::move(paths))
{
    // Closing the window destroys this object, so a callback that may run later has to hold it
    // through a QPointer, as afterArchiving does.
    setAttribute(Qt::WA_DeleteOnClose);
    progressIndicator()->setRange(0, kBarSteps);
    progressIndicator()->setValue(0);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { updateProgress(); });
}

VKLFileArchiveController::~VKLFileArchiveController()
{
    // A sheet closed by any road stops its worker.
    if (m_archiver && !m_finished)
        m_archiver->stop();
}

VKLFileArchiveController* VKLFileArchiveController::present(const QStringList& paths,
                                                            VKLFileArchiveDelegate* delegate,
                                                            QWidget* parent)
{
    QWidget* workspace = parent ? parent->window() : nullptr;
    auto* sheet = new VKLFileArchiveController(paths, workspace);
    sheet->setDelegate(delegate);
    // The window manager keeps a window above the one it is transient for; without the tie the
    // strip could go behind the workspace window it blocks, which then looks hung. Qt on X11
    // writes the tie (WM_TRANSIENT_FOR) only for dialog-type windows, so the strip is one of its
    // workspace window.
    if (workspace) {
        // Only the bits for the window type are replaced; the other flags stay as they were.
        sheet->setWindowFlags((sheet->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        sheet->setWindowModality(Qt::WindowModal);
        // Asking for the id creates the native window. Before that windowHandle() is null and
        // there would be nothing to set the transient parent on.
        sheet->winId();
        if (workspace->windowHandle())
            sheet->windowHandle()->setTransientParent(workspace->windowHandle());
    }
    // Shown through a window controller: centred on its workspace window and dragged by its
    // background, like the program's other small windows.
    auto controller = std::make_shared<VKLWindowController>(sheet);
    if (workspace) {
        QRect frame = sheet->frameGeometry();
        frame.moveCenter(workspace->frameGeometry().center());
        sheet->move(frame.topLeft());
        controller->setAlignCenter(false);
    }
    controller->showWindow();
    // When no archive name can be proposed or reserved, start ends the sheet right here, so the
    // returned sheet may already be finished.
    sheet->start();
    return sheet;
}

void VKLFileArchiveController::start()
{
    const auto proposed = VKLZipArchiver::proposedArchivePath(
        m_paths, VKLConf::fileArchiveDestinationFolder().value());
    if (!proposed)
        return finish(false);
    // The job writes to the reserved path, not the proposed one, and that is also the path the
    // delegate reads.
    m_outputPath = VKLZipArchiver::reserveArchivePath(*proposed, nullptr);
    if (!m_outputPath) {
        // Setting the flag before the message makes finish and onCancelClicked return early, so
        // the delegate is not told about this failure.
        m_finished = true;
        return dismiss(tr("Create archive failed!"));
    }
    titleLabel()->setText(tr("Preparing..."));
    const QImage icon = platform::FileIcons::image(
        platform::FileIcons::iconNamesForType(QStringLiteral("application/zip")), QSize(32, 32));
    iconImageView()->setPixmap(QPixmap::fromImage(icon));

    // The archiver is shared: the job runs it, while this object keeps it to poll progress and to
    // stop it.
    m_archiver = std::make_shared<VKLZipArchiver>(
        m_paths, fileArchiveFilters(VKLConf::compressFilter().value()),
        VKLConf::fileArchiveMethod().value() != 0);
    VKLArchiveJobs::shared().start(
        m_archiver, *m_outputPath, this,
        [this](const VKLZipArchiver::Collected& facts) {
            collected(facts.fileCount, facts.onlyFileName);
        },
        [this](const VKLZipArchiver::Result& result) {
            // The outcome travels as an int because the header only forward declares
            // VKLZipArchiver and so cannot name its nested enum.
            workerEnded(int(result.outcome), result.error);
        });
    m_progressTimer.start();
}

void VKLFileArchiveController::collected(int fileCount, const QString& onlyFileName)
{
    const QString archiveName = platform::nameOfPath(*m_outputPath);
    // The two names are filled in by a single arg call, so a file name that itself contains “%2”
    // is not taken for a place marker. In the other text the first value is a number, so chained
    // calls do no harm.
    titleLabel()->setText(fileCount == 1
                              ? tr("Compressing “%1” to “%2”").arg(onlyFileName, archiveName)
                              : tr("Compressing %1 items to “%2”").arg(fileCount).arg(archiveName));
}

void VKLFileArchiveController::updateProgress()
{
    if (!m_archiver)
        return;
    const qint64 total = m_archiver->totalBytes();
    // The count is held at the total so that the bar cannot run past its end.
    const qint64 done = std::min(m_archiver->bytesDone(), total);
    // The multiplication comes first, as dividing whole numbers first would give 0 until the end.
    // With 3,000,000 of 12,000,000 bytes done the bar stands at 250; a total of 0 leaves it at 0.
    progressIndicator()->setValue(total > 0 ? int(done * kBarSteps / total) : 0);
}

void VKLFileArchiveController::workerEnded(int outcome, const QString& error)
{
    m_progressTimer.stop();
    // Stopped by the sheet or by quitting.
    if (m_stopped || m_archiver->isStopped()) {
        // Written just before the stop: no after-archiving step, the archive goes.
        if (VKLZipArchiver::Outcome(outcome) == VKLZipArchiver::Outcome::written) {
            // A removal that fails is passed over without a message, as the job was already
            // stopped.
            try {
                removeItemAndNotify(platform::FileSystem::shared(), *m_outputPath);
            } catch (const platform::FileError&) {
            }
        }
        // There is no call to finish here: after a cancel, onCancelClicked has already told the
        // delegate.
        return;
    }
    switch (VKLZipArchiver::Outcome(outcome)) {
    case VKLZipArchiver::Outcome::written:
        // The last poll may have come before the last bytes, so the bar is filled by hand.
        progressIndicator()->setValue(kBarSteps);
        postFileChanged(*m_outputPath);
        afterArchiving();
        return;
    case VKLZipArchiver::Outcome::nothingToWrite:
    case VKLZipArchiver::Outcome::stopped:
        return finish(false);
    case VKLZipArchiver::Outcome::failed:
        // As in start, the flag goes up first, so the error is shown without the delegate being
        // told.
        m_finished = true;
        return dismiss(error);
    }
}

void VKLFileArchiveController::afterArchiving()
{
    VKLSoundManager::shared().play(VKLSoundEffect::file_added);
    const qlonglong operation = VKLConf::fileArchiveAfterArchivingOperation().value();
    // Only 1 (trash) and 2 (remove) touch the source items; with other values the sheet ends at
    // once.
    if ((operation != 1 && operation != 2) || m_paths.isEmpty())
        return finish(true);
    VKLFileOperationTask::Items items;
    const auto action = operation == 1 ? VKLFileOperation::trash : VKLFileOperation::remove;
    for (const QString& path : std::as_const(m_paths))
        items.push_back(std::make_shared<VKLFileOperationItem>(action, path, std::nullopt));
    // The sheet can be closed and destroyed while the task runs, so the callback checks a guarded
    // pointer. It does not look at the task it is given: success means that the archive was
    // written, not that the sources are gone.
    const QPointer<VKLFileArchiveController> self(this);
    VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::silence, false, {},
                                              {}, [self](const VKLFileOperationTask&) {
                                                  if (self)
                                                      self->finish(true);
                                              });
}

void VKLFileArchiveController::onCancelClicked()
{
    if (m_finished)
        return;
    // The mark is set before the worker is stopped, so a result that is already on its way is
    // treated as cancelled.
    m_stopped = true;
    if (m_archiver)
        m_archiver->stop();
    finish(false);
}

void VKLFileArchiveController::finish(bool success)
{
    if (m_finished)
        return;
    // The flag is set before the delegate is called, so a call that comes back here returns at
    // once.
    m_finished = true;
    m_progressTimer.stop();
    // The delegate may be gone by now, hence the null check. It is told before the window closes,
    // while the controller's output path can still be read.
    if (VKLFileArchiveDelegate* delegate = m_delegate.get())
        delegate->archiveControllerDidFinish(*this, success);
    closeWindow();
}
