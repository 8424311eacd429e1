#include "VKLTarnixSidebarView.h"

// An empty panel until the places are listed here.
VKLTarnixSidebarView::VKLTarnixSidebarView(QWidget* parent)
    : QWidget(parent)
{}

VKLTarnixSidebarView::~VKLTarnixSidebarView() = default;

void VKLTarnixSidebarView::setup() {}

void VKLTarnixSidebarView::setStartPath(const std::optional<QString>&) {}

void VKLTarnixSidebarView::highlightEntry(const std::optional<QString>&) {}
