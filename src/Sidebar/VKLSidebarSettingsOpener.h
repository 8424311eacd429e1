#pragma once

#include <optional>

// Opens the preferences at their sidebar page, with an inner tab chosen or none. The sidebar
// widget implements it over the preferences window; tests record the calls.
class VKLSidebarSettingsOpener {
public:
    virtual ~VKLSidebarSettingsOpener() = default;
    virtual void showSidebarSettings(std::optional<int> innerTab) = 0;
};
