#pragma once

#include <QObject>

// A stored setting changed, one typed signal per setting that something follows while it runs.
// The writer stores the option first and then emits its signal (see VKLConf), so a receiver
// reads the new value. Followers connect with a context object: a receiver that is gone is no
// longer called. Lives on the main thread as long as the program (made on first use), so a
// follower keeps its connections whatever windows come and go.
class VKLSettingsChanges : public QObject {
    Q_OBJECT

public:
    static VKLSettingsChanges& shared();

    // Names one of the signals below, for code that stores an option and announces it.
    using Signal = void (VKLSettingsChanges::*)();
    // Emits the signal; nothing without one.
    static void announce(Signal signal);

Q_SIGNALS:
    void terminalAppChanged();
    void editorAppChanged();
    void filenameFontsizeChanged();
    void defaultViewChanged();
    void workspaceStatusbarEntryChanged();
    void appStatusbarEntryChanged();
    void showIconThumbMinSizeChanged();
    void showIconThumbMediaAlwaysChanged();
    void currentViewBorderVisibleChanged();
    void showItemBriefInfoChanged();
    void calculateAllSizesChanged();
    void spaceBottomStatusbarVisibleChanged();
    void spaceviewColumnsChanged();
    void columnExtraInfoTypeChanged();
    void sidebarShowLocationsChanged();
    // The custom keyboard shortcuts were stored (one changed, or all were reset).
    void customHotkeysChanged();

private:
    VKLSettingsChanges();
};
