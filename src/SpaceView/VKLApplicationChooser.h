#pragma once

#include "Platform/Runtime/Injectable.h"
#include "Vocabulary/VKLApplicationCatalog.h"

#include <QString>
#include <functional>
#include <vector>

// What the Open With chooser is asked to show.
struct VKLApplicationChoiceRequest {
    QString title;                         // the window's title
    QString message;                       // what is to be opened, above the list
    std::vector<VKLCatalogApp> apps;       // every indexed application
    std::vector<VKLCatalogApp> registered; // those registered for the files' types
    // The one type of all the files, which "Always use for this type" makes the choice the
    // default of; empty when the files are of several types (the box is then not offered).
    QString mimeType;
    QString typeDescription; // that type as the user reads it ("PDF document")
};

// The user's answer: the application, and whether it is to open this type from now on.
struct VKLApplicationChoice {
    VKLCatalogApp app;
    bool always = false;
};

// Shows the chooser of installed applications for Open With › Other… without waiting for it:
// `chosen` runs once when the user picks an application, never when the chooser is closed
// without one. The program installs its window with setShared() at start; without one nothing
// is shown.
class VKLApplicationChooser : public platform::InjectableService<VKLApplicationChooser> {
public:
    using Answer = std::function<void(const VKLApplicationChoice& choice)>;

    virtual ~VKLApplicationChooser() = default;
    virtual void choose(const VKLApplicationChoiceRequest& request, Answer chosen) = 0;

private:
    friend class platform::InjectableService<VKLApplicationChooser>;
    static std::unique_ptr<VKLApplicationChooser> makeDefault();
};
