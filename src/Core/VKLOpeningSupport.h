#pragma once

#include "Platform/Desktop/ApplicationLauncher.h"
#include "Platform/Desktop/DesktopEntry.h"

#include <QString>
#include <QUrl>
#include <exception>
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
// The program of "settings_terminal_app", or the desktop's terminal when it names none.
QString terminalProgram();

// The informational alert of a failure to hand files to an application or to change one:
// the open-file error message of the error.
void showOpenFileFailure(std::exception_ptr error);
// The same for an application that could not be started.
void showCouldNotStart(const QString& application);

} // namespace VKLOpeningSupport
