#pragma once

#include "Operations/VKLFileOperationConflictPresenter.h"

#include <memory>
#include <vector>

namespace tarnix::test {

// Keeps every conflict question it is shown; the test answers them (or drops them) later, as a
// user would.
class RecordingConflictPresenter final : public VKLFileOperationConflictPresenter {
public:
    void presentConflict(std::shared_ptr<VKLFileOperationConflictRequest> request) override
    {
        requests.push_back(std::move(request));
    }

    // The newest question, answered and let go.
    bool answerLast(VKLFileOperationConflictAction action, bool applyToAll = false)
    {
        const auto request = requests.back();
        requests.pop_back();
        return request->answer(action, applyToAll);
    }

    std::vector<std::shared_ptr<VKLFileOperationConflictRequest>> requests;
};

} // namespace tarnix::test
