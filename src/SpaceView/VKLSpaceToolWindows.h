#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// The tool windows a content view hands entries to. The archive sheet reports its end to the
// view as its archive delegate; the checksum window starts on showing. Main thread only.
class VKLSpaceToolWindows {
public:
    virtual ~VKLSpaceToolWindows() = default;

    // A new archive sheet for the paths, presented from the view's window; nothing without one.
    virtual void showArchiveSheet(const QStringList& paths) = 0;
    // A new checksum window for the files; every call opens a window of its own.
    virtual void showChecksumWindow(const QList<QUrl>& urls) = 0;
};
