#pragma once

#include "SpaceView/VKLSpaceToolWindows.h"
#include "UI/Tools/VKLFileArchiveDelegate.h"

#include <QObject>

class QWidget;
class VKLSpaceContent;

// The tool windows of one content view: the archive sheet over the view's window, whose end
// comes back to the view's file operations, and the checksum window. A child of the view, so a
// sheet that outlives the view finds no delegate left to tell.
class VKLSpaceViewToolWindows : public QObject,
                                public VKLSpaceToolWindows,
                                public VKLFileArchiveDelegate {
    Q_OBJECT
public:
    VKLSpaceViewToolWindows(QWidget& view, VKLSpaceContent& content);

    void showArchiveSheet(const QStringList& paths) override;
    void showChecksumWindow(const QList<QUrl>& urls) override;
    void archiveControllerDidFinish(VKLFileArchiveController& controller, bool success) override;

private:
    QWidget& m_view;
    VKLSpaceContent& m_content;
};
