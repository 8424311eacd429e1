#include "OpenPanel.h"

#include "Platform/Runtime/Logging.h"

namespace platform {

namespace {

// Without a window system there is no panel to show: every request is cancelled.
class CancellingOpenPanel : public OpenPanel {
public:
    void open(const OpenPanelRequest& request,
              std::function<void(std::optional<QStringList>)> done) override
    {
        qCWarning(lcDesktop).noquote() << "no open panel for:" << request.message;
        if (done)
            done(std::nullopt);
    }
};

} // namespace

OpenPanel::~OpenPanel() = default;

std::unique_ptr<OpenPanel> OpenPanel::makeDefault()
{
    return std::make_unique<CancellingOpenPanel>();
}

} // namespace platform
