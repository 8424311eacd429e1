#pragma once

#include <QLoggingCategory>

// The program's diagnostics, one category per area. They go to standard error through Qt's
// message handler; an area is silenced with QT_LOGGING_RULES, e.g. "tarnix.files.warning=false".
Q_DECLARE_LOGGING_CATEGORY(lcFiles)      // "tarnix.files": the file layer (trash, tag index)
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)    // "tarnix.desktop": alerts with no window to show them
Q_DECLARE_LOGGING_CATEGORY(lcSettings)   // "tarnix.settings": the settings file
Q_DECLARE_LOGGING_CATEGORY(lcWorkspaces) // "tarnix.workspaces": workspace files and windows
Q_DECLARE_LOGGING_CATEGORY(lcModel)      // "tarnix.model": the file model's folder reads
Q_DECLARE_LOGGING_CATEGORY(lcOperations) // "tarnix.operations": file operations
Q_DECLARE_LOGGING_CATEGORY(lcApp)        // "tarnix.app": the application's start
Q_DECLARE_LOGGING_CATEGORY(lcTools)      // "tarnix.tools": search, checksums and archives
