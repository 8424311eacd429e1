/*
 * Passes the clipboard's change signal on to the shared data centre, and notifies it once more by
 * hand at the end of construction.
 */
#include "VKLPasteboardWatch.h"

#include "Core/VKLDataCenter.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

void announce()
{
    VKLDataCenter::shared().notifyPasteboardChanged();
}

} // namespace

VKLPasteboardWatch::VKLPasteboardWatch(QObject* parent)
    : QObject(parent)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [] { announce(); });
    announce();
}
