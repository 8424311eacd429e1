#pragma once

#include "Platform/Runtime/Injectable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// What an open panel asks the user for.
struct OpenPanelRequest {
    QString message;         // the line above the list
    QString prompt;          // the title of the confirming button
    QString directory;       // where it starts
    bool chooseFiles = true; // files can be chosen
    bool chooseFolders = false;
    bool multipleSelection = false;

    bool operator==(const OpenPanelRequest&) const = default;
};

// The panel in which the user picks files or folders, for the whole program. It never blocks
// the caller: the answer comes later through the callback (none on cancel), so no nested event
// loop runs and tests answer at will. One panel at a time: a request while a panel is shown is
// answered "cancelled" at once. The UI installs the widget panel with setShared() at start;
// until then every request is cancelled.
class OpenPanel : public InjectableService<OpenPanel> {
public:
    virtual ~OpenPanel();

    virtual void open(const OpenPanelRequest& request,
                      std::function<void(std::optional<QStringList> chosen)> done) = 0;

private:
    friend class InjectableService<OpenPanel>;
    static std::unique_ptr<OpenPanel> makeDefault();
};

} // namespace platform
