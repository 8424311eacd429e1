#pragma once

#include <optional>

// Where a cloud item stands with the server. Nothing is kept in a cloud here, so entries stay
// at `synced`; the values are those the saved data and the views use.
enum class VKLFileUbiquitousState {
    need_upload = 0,
    need_download = 1,
    uploading = 2,
    downloading = 3,
    conflict = 4,
    synced = 5,
};

// The state with that raw value; none for negative values and for 6 or more.
std::optional<VKLFileUbiquitousState> fileUbiquitousStateFromRawValue(int raw);
