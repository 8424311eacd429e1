/*
 * Opens the archive sheet and the checksum window for one content view, and passes the archive
 * sheet's result on to that view's file operations.
 */
#include "VKLSpaceViewToolWindows.h"

#include "Platform/Files/FileName.h"
#include "SpaceView/VKLSpaceFileOperations.h"
#include "UI/Tools/VKLFileArchiveController.h"
#include "UI/Tools/VKLFileHashController.h"

#include <QWidget>

VKLSpaceViewToolWindows::VKLSpaceViewToolWindows(QWidget& view, VKLSpaceContent& content)
    : QObject(&view)
    , m_view(view)
    , m_content(content)
{}

void VKLSpaceViewToolWindows::showArchiveSheet(const QStringList& paths)
{
    if (paths.isEmpty() || !m_view.window())
        return;
    // This object is the sheet's delegate, so the end of the job arrives in
    // archiveControllerDidFinish.
    VKLFileArchiveController::present(paths, this, m_view.window());
}

void VKLSpaceViewToolWindows::showChecksumWindow(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(platform::pathFromFileUrl(url));
    VKLFileHashController::show(paths);
}

void VKLSpaceViewToolWindows::archiveControllerDidFinish(VKLFileArchiveController& controller,
                                                         bool success)
{
    // The path is optional and holds nothing when no archive name could be proposed; success is
    // then false.
    VKLSpaceFileOperations::of(m_content)->archiveDidFinish(controller.outputPath(), success);
}
