#pragma once

#include <QString>
#include <functional>
#include <memory>

// The panel in which a pane's user picks the folder to show instead of one that cannot be
// shown (missing, or not yet granted). One panel per pane at a time; the folders picked are
// granted before the pane goes to the first. Main thread only.
class VKLSpaceFolderChooser {
public:
    // Asked when the answer comes: whether the pane still wants one (it may show another
    // folder by then). `go` then shows the folder picked.
    using StillWanted = std::function<bool()>;
    using Go = std::function<void(const QString& folder)>;

    VKLSpaceFolderChooser();
    ~VKLSpaceFolderChooser();

    bool isChoosing() const { return *m_choosing; }
    // Opens the panel at `start` unless one of this pane is open. `authorize` asks for access
    // to the folder instead of for another one.
    void choose(const QString& start, bool authorize, StillWanted stillWanted, Go go);

private:
    // Shared with the panel's answer, which may come after the pane is gone.
    std::shared_ptr<bool> m_choosing;
};
