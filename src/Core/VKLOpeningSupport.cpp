/*
 * Tests what lies at a path, finds the desktop entry of an application, chooses the terminal and
 * shows failures. The launcher is given terminalProgram as a function, not a program chosen
 * beforehand. whenTerminalReady holds back the launch of a terminal application until the terminal
 * lookup has its answer. Both failure functions end in the same alert, as showCouldNotStart wraps
 * its text in an error value.
 */
#include "VKLOpeningSupport.h"

#include "Core/VKLConf.h"
#include "Core/VKLOpenFileError.h"
#include "Core/VKLTerminalLookup.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/TerminalCommand.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QCoreApplication>

namespace VKLOpeningSupport {

bool isFolder(const QString& path)
{
    // A link counts as what it points to; a path whose attributes cannot be read is neither a
    // folder nor a regular file.
    const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path);
    return facts && facts->type == platform::ItemType::directory;
}

bool isRegularFile(const QString& path)
{
    const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path);
    return facts && facts->type == platform::ItemType::regular;
}

std::optional<platform::DesktopEntry> applicationAt(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    if (path.endsWith(QLatin1String(".desktop")))
        return platform::DesktopEntry::load(path);
    // A path that is not a desktop file is taken as an executable and matched to an entry of the
    // index.
    return platform::DesktopEntryIndex::current()->applicationForExecutable(path);
}

platform::ApplicationLauncher applicationLauncher()
{
    return platform::ApplicationLauncher(std::function<QString()>(&terminalProgram));
}

bool whenTerminalReady(const platform::DesktopEntry& application, std::function<bool()> launch)
{
    if (!application.terminal || VKLTerminalLookup::known())
        return launch();
    // The launch may run later and its result is dropped, so the true below says only that it was
    // accepted, not that it succeeded.
    VKLTerminalLookup::shared().whenKnown([launch = std::move(launch)] { launch(); });
    return true;
}

// None chosen still runs a terminal application in the desktop's terminal, the one looked up
// once for the run.
QString terminalProgram()
{
    const QString chosen = VKLConf::terminalApp().value();
    return chosen.isEmpty() ? VKLConf::systemTerminalPath()
                            : platform::chosenTerminalProgram(chosen);
}

void showOpenFileFailure(std::exception_ptr error)
{
    platform::AlertMessage alert;
    alert.style = platform::AlertStyle::Informational;
    alert.text = throwOpenFileError(error);
    alert.buttonTitle = QCoreApplication::translate("VKLUtils", "OK");
    platform::AlertPresenter::shared().showMessage(alert);
}

void showCouldNotStart(const QString& application)
{
    const QString text =
        QCoreApplication::translate("VKLUtils", "The application “%1” could not be started.")
            .arg(application);
    // Code 0 is not unsupportedFileType, so openFileErrorMessage passes this text on as it is.
    showOpenFileFailure(std::make_exception_ptr(VKLOpenFileError{0, text}));
}

} // namespace VKLOpeningSupport
