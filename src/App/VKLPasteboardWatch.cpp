#include "VKLPasteboardWatch.h"

#include "Core/VKLNotificationNames.h"
#include "Platform/Runtime/NotificationCenter.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

void announce()
{
    platform::NotificationCenter::defaultCenter().post(VKLNotificationName::zu_pasteboard_changed);
}

} // namespace

VKLPasteboardWatch::VKLPasteboardWatch(QObject* parent)
    : QObject(parent)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [] { announce(); });
    announce();
}
