#pragma once

#include "Platform/Desktop/SystemDesktop.h"

#include <QList>
#include <QUrl>
#include <vector>

namespace tarnix::test {

// A desktop that opens nothing: it records the URLs it was asked to open, the items it was
// asked to show and those whose properties it was asked for, and answers "shown" as the test
// chose, at once.
class RecordingSystemDesktop : public platform::SystemDesktop {
public:
    bool openUrl(const QUrl& url) override;
    void showItems(const QList<QUrl>& items, std::function<void(bool shown)> done) override;
    void showItemProperties(const QList<QUrl>& items,
                            std::function<void(bool shown)> done) override;

    QList<QUrl> openedUrls;
    std::vector<QList<QUrl>> shownItems;
    std::vector<QList<QUrl>> propertiesShown;
    bool openSucceeds = true;
    bool fileBrowserAnswers = true;
};

} // namespace tarnix::test
