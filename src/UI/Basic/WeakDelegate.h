#pragma once

#include <QObject>
#include <QPointer>

// A delegate held weakly: when the delegate is also a QObject, it reads as none once that
// object is destroyed. A delegate that is no QObject must outlive the control or be cleared by
// its owner.
template <class Delegate> class WeakDelegate {
public:
    WeakDelegate& operator=(Delegate* delegate)
    {
        m_delegate = delegate;
        m_guard = dynamic_cast<QObject*>(delegate);
        m_guarded = m_guard != nullptr;
        return *this;
    }

    Delegate* get() const
    {
        if (m_guarded && !m_guard)
            return nullptr;
        return m_delegate;
    }

private:
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};
