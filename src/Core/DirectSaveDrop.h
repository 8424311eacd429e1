#pragma once

#include <QString>

class QMimeData;

// A dropped item its source program saves itself (an archive manager's, offered only as X's
// direct save): it is written into `folder` under the name the source proposed, numbered
// beside an item of that name. Anything that keeps it from being written is said in an alert,
// so a drop never ends without a file and without a word. Main thread, while the drop is
// delivered.
bool saveDroppedDirectly(const QMimeData& data, const QString& folder);
