#include "Clipboard.h"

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

} // namespace platform
