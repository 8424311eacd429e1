/*
 * Holds the process-wide clipboard, a QtClipboard unless setGeneral() supplied another, and the
 * default test for cut files.
 */
#include "Clipboard.h"

#include "FileClipboardFormats.h"
#include "Platform/Runtime/SharedInstance.h"
#include "QtClipboard.h"

namespace platform {

namespace {
SharedInstance<Clipboard>& generalInstance()
{
    static SharedInstance<Clipboard> instance;
    return instance;
}
} // namespace

Clipboard& Clipboard::general()
{
    return generalInstance().get([] { return std::make_unique<QtClipboard>(); });
}

void Clipboard::setGeneral(std::unique_ptr<Clipboard> clipboard)
{
    generalInstance().set(std::move(clipboard));
}

bool Clipboard::holdsCutFiles() const
{
    // Reads through the virtual string(), so the test works on whichever clipboard is in place.
    return FileClipboardFormats::saysCut(
        [this](const QString& format) { return string(format).toUtf8(); });
}

} // namespace platform
