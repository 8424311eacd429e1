#pragma once

#include <QWidget>

// Base of every settings page. The preferences window makes a page the first time its tab is
// shown, runs setup() once, and reload() every time the page is shown, so a page always shows
// the stored settings and writes a setting as soon as a control changes.
class VKLSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit VKLSettingsView(QWidget* parent = nullptr);

    // One-time wiring after creation; nothing in the base.
    virtual void setup();
    // Shows the stored settings again; nothing in the base.
    virtual void reload();
    // Pages with inner tabs show the one asked for; nothing in the base.
    virtual void selectTab(int index);
};
