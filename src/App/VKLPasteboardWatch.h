#pragma once

#include <QObject>

// Hands every change of the desktop's clipboard to the data centre, which reads the cut files
// from it, and reads it once when it starts, so cut files are known from launch. Main thread;
// needs the application object.
class VKLPasteboardWatch : public QObject {
    Q_OBJECT
public:
    explicit VKLPasteboardWatch(QObject* parent = nullptr);
};
