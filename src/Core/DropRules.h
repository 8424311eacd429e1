#pragma once

#include "VKLDraggingInfo.h"

#include <QString>
#include <Qt>

// Move when the first dragged file lies on the target's volume and the source allows a move,
// else copy when allowed; across volumes the other way round. Link when the source allows
// neither but linking.
Qt::DropAction dropActionFor(const VKLDraggingInfo& info, const QString& target);
// False when the target folder is one of the dragged folders or lies inside one.
bool canDropOnFolder(const VKLDraggingInfo& info, const QString& target);
