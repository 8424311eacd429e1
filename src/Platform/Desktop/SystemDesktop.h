#pragma once

#include "Platform/Runtime/Injectable.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>

namespace platform {

// What the desktop around the program does for it: open a URL with the user's handler for it
// and show items in the system's file browser. Behind an interface so tests never open
// anything: shared() is the real desktop unless setShared() put a recording one in its place.
class SystemDesktop : public InjectableService<SystemDesktop> {
public:
    virtual ~SystemDesktop();

    // Hands the URL to the handler the user chose for it (a file to its default application, a
    // "mailto:" URL to the mail program); true when it was handed over.
    virtual bool openUrl(const QUrl& url) = 0;
    // Asks the system's file browser to show the items selected in their folders. `done` learns
    // whether a browser took the request, possibly before this returns, on the calling
    // thread; it is dropped when this object goes first.
    virtual void showItems(const QList<QUrl>& items, std::function<void(bool shown)> done) = 0;
    // Asks the system's file browser for its properties window of the items; `done` as above.
    virtual void showItemProperties(const QList<QUrl>& items,
                                    std::function<void(bool shown)> done) = 0;

private:
    friend class InjectableService<SystemDesktop>;
    static std::unique_ptr<SystemDesktop> makeDefault();
};

} // namespace platform
