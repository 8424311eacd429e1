#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

namespace tarnix::test {

// Counts the paint events of a widget while it lives: a window that paints is not held by a
// wait on its main thread.
class PaintCount : public QObject {
public:
    explicit PaintCount(QObject& watched)
        : m_watched(&watched)
    {
        watched.installEventFilter(this);
    }
    ~PaintCount() override
    {
        if (m_watched)
            m_watched->removeEventFilter(this);
    }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    QPointer<QObject> m_watched;
    int m_paints = 0;
};

} // namespace tarnix::test
