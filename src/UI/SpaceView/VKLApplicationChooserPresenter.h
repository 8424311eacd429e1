#pragma once

#include "SpaceView/VKLApplicationChooser.h"

// Shows the chooser of applications as a window of its own over the active window.
class VKLApplicationChooserPresenter : public VKLApplicationChooser {
public:
    void choose(const VKLApplicationChoiceRequest& request, Answer chosen) override;
};
