#pragma once

#include "SystemDesktop.h"

#include <QObject>
#include <memory>

namespace platform {

// The real desktop: URLs through QDesktopServices (xdg-open on most desktops), items shown
// through the session bus's org.freedesktop.FileManager1 "ShowItems" and "ShowItemProperties"
// calls, which the common file browsers answer.
class QtSystemDesktop : public SystemDesktop {
public:
    QtSystemDesktop();
    ~QtSystemDesktop() override;

    bool openUrl(const QUrl& url) override;
    void showItems(const QList<QUrl>& items, std::function<void(bool shown)> done) override;
    void showItemProperties(const QList<QUrl>& items,
                            std::function<void(bool shown)> done) override;

private:
    void callFileManager(const QString& method, const QList<QUrl>& items,
                         std::function<void(bool shown)> done);

    // Owns the pending bus calls, so their answers die with this object.
    std::unique_ptr<QObject> m_calls;
};

} // namespace platform
