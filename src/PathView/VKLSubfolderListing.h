#pragma once

#include "Platform/Files/FileError.h"
#include "VKLPathSegment.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The subfolders of one folder as the path bar offers them: one readdir pass, the type readdir
// gives first (one lstat only where it gives none), packages left out by their extension, hidden
// items only when asked, sorted by name in the file browser's order (stable). A link to a
// folder is no subfolder.
struct VKLSubfolderListing {
    QString folder;
    QStringList paths; // in order, without a trailing "/"
    QStringList names;
    // The same folders as a pop-up's rows, in place of paths and names when asked for.
    std::vector<VKLPathSegment> rows;
    // Why the folder could not be listed; no paths then.
    std::shared_ptr<const platform::FileError> error;

    // What a reader gets: the rows are made where the folder is read (on the worker), since
    // for a big folder allocating and filling them is what held the main thread up.
    enum class Form { pathsAndNames, paths, rows };
    static VKLSubfolderListing read(const QString& folder, bool hiddenVisible,
                                    Form form = Form::pathsAndNames);
    // Reads on a worker and hands the result to `done` on the main thread, unless `context`
    // is gone by then.
    static void readAsync(const QString& folder, bool hiddenVisible, const QObject* context,
                          std::function<void(VKLSubfolderListing)> done,
                          Form form = Form::pathsAndNames);
};
