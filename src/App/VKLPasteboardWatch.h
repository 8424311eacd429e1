#pragma once

#include <QObject>

// Announces "zu_pasteboard_changed" whenever the desktop's clipboard changes, and once when it
// starts, so the cut files are read at launch. Main thread; needs the application object.
class VKLPasteboardWatch : public QObject {
    Q_OBJECT
public:
    explicit VKLPasteboardWatch(QObject* parent = nullptr);
};
