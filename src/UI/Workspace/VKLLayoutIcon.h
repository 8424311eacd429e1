#pragma once

#include "Core/VKLTarnixLayoutId.h"

#include <QIcon>

// The picture of a layout: its panes as outlined boxes, drawn from the layout's tree.
QIcon layoutIcon(VKLTarnixLayoutId id);
