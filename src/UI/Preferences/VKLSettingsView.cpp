/*
 * Gives settings pages a widget whose hooks do nothing by default.
 */
#include "VKLSettingsView.h"

VKLSettingsView::VKLSettingsView(QWidget* parent)
    : QWidget(parent)
{}

void VKLSettingsView::setup() {}

void VKLSettingsView::reload() {}

void VKLSettingsView::selectTab(int) {}
