#include "VKLWorkspaceWindow.h"

VKLWorkspaceWindow::~VKLWorkspaceWindow() = default;
