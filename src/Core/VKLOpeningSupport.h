#pragma once

#include "Platform/Desktop/ApplicationLauncher.h"
#include "Platform/Desktop/DesktopEntry.h"

#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <optional>

// Small pieces the opening, icon and tag helpers share (Opening.h, AppIcons.h, TagWriting.h).
namespace VKLOpeningSupport {

// Following symbolic links, as opening does.
bool isFolder(const QString& path);
bool isRegularFile(const QString& path);

// The application a setting names: a desktop entry file, or a program whose installed
// desktop entry runs it. None when neither is found.
std::optional<platform::DesktopEntry> applicationAt(const QString& path);
// Starts applications; entries that need a terminal run in the chosen terminal.
platform::ApplicationLauncher applicationLauncher();
// Runs `launch` for an application at once and answers what it answers, or, for one that runs
// in a terminal while the terminal is not yet known, runs it once it is (VKLTerminalLookup)
// and answers true: the main thread never waits meanwhile for the desktop's settings tool.
// Main thread.
bool whenTerminalReady(const platform::DesktopEntry& application, std::function<bool()> launch);
// The program of "settings_terminal_app", or the desktop's terminal when it names none.
QString terminalProgram();

// The informational alert of a failure to hand files to an application or to change one:
// the open-file error message of the error.
void showOpenFileFailure(std::exception_ptr error);
// The same for an application that could not be started.
void showCouldNotStart(const QString& application);

} // namespace VKLOpeningSupport
