#pragma once

#include <QObject>

// One of the stored lists the sidebars show was written, one typed signal per list. The writer
// stores the list first and then emits (see VKLConf), so a receiver reads the new list.
// Followers connect with a context object: a receiver that is gone is no longer called. Lives on
// the main thread as long as the program (made on first use), so a follower keeps its
// connections whatever windows come and go.
class VKLSidebarListChanges : public QObject {
    Q_OBJECT

public:
    static VKLSidebarListChanges& shared();

    // Names one of the signals below, for code that writes a list chosen at run time.
    using Signal = void (VKLSidebarListChanges::*)();
    // Emits the signal; nothing without one.
    static void announce(Signal signal);

Q_SIGNALS:
    // VKLConf::cachedFavoriteUrls: the bookmarks.
    void favoriteUrlsChanged();
    void pinHomeUrlsChanged();
    void pinIcloudUrlsChanged();
    void pinTagsChanged();
    void sidebarIgnoreLocationsChanged();

private:
    VKLSidebarListChanges();
};
