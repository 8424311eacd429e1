#include "VKLApplicationChooser.h"

#include <QDebug>

namespace {

// Below the widgets there is no window to show.
class NoChooser : public VKLApplicationChooser {
public:
    void choose(const VKLApplicationChoiceRequest&, Answer) override
    {
        qWarning("No application chooser is installed");
    }
};

} // namespace

std::unique_ptr<VKLApplicationChooser> VKLApplicationChooser::makeDefault()
{
    return std::make_unique<NoChooser>();
}
