#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace platform {
struct KeyEvent;
}

// What a source's items changing sounds like: the one signal the panel showing it observes.
class VKLQuickLookNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void itemsChanged();
};

// Where the preview panel takes its items from: the focused content view's selection.
class VKLQuickLookSource {
public:
    virtual ~VKLQuickLookSource() = default;

    // Tells when the items change (none for a fixed list).
    virtual VKLQuickLookNotifier* notifier() { return nullptr; }

    virtual int previewItemCount() const = 0;
    // The file to preview at a position; none at or past the count.
    virtual std::optional<QString> previewItemPath(int index) const = 0;
    // A key pressed (or released) while the panel is in front goes to the source's view; the
    // panel counts every event as handled.
    virtual void previewKeyEvent(const platform::KeyEvent& event, bool keyDown) = 0;
};

// The program's one preview panel. Main thread only.
class VKLQuickLookPanel {
public:
    virtual ~VKLQuickLookPanel() = default;

    virtual bool isVisible() const = 0;
    // The source the panel shows; none before the first or after it was released.
    virtual const VKLQuickLookSource* shownSource() const { return nullptr; }
    // Brings the panel to the front as the key window with this source, which it asks for its
    // items until another source takes it or the panel closes.
    virtual void showFor(VKLQuickLookSource& source) = 0;
    // Takes the source's items without coming to the front (another view's selection while
    // the panel shows).
    virtual void follow(VKLQuickLookSource& source) {}
    // Forgets the source when it is the panel's (a view going away).
    virtual void releaseSource(VKLQuickLookSource& source) = 0;
    virtual void reloadItems() = 0;
    virtual void close() = 0;
    // Brings the panel to the front filling the main screen with this source (a slideshow);
    // false without a screen. Closing it ends the slideshow: the next showFor() is the small
    // panel again.
    virtual bool showFullScreenFor(VKLQuickLookSource& source) = 0;
};
