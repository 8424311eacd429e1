/*
 * Answers each request from a preset flag after storing it in a public list. Both show methods
 * call `done` before they return, so the caller's callback runs inside its own call.
 */
#include "RecordingSystemDesktop.h"

namespace tarnix::test {

bool RecordingSystemDesktop::openUrl(const QUrl& url)
{
    openedUrls.append(url);
    return openSucceeds;
}

void RecordingSystemDesktop::showItems(const QList<QUrl>& items,
                                       std::function<void(bool shown)> done)
{
    shownItems.push_back(items);
    done(fileBrowserAnswers);
}

void RecordingSystemDesktop::showItemProperties(const QList<QUrl>& items,
                                                std::function<void(bool shown)> done)
{
    propertiesShown.push_back(items);
    done(fileBrowserAnswers);
}

} // namespace tarnix::test
