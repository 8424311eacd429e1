#pragma once

#include <QtGlobal>
#include <optional>

// Whether the user is typing a name for type-to-select: the last key that typed part of a name
// came within the keyboard interval before this one. While that lasts a Space is part of the
// name ("copy of bank statement"), not the preview's key.
class VKLTypeAheadClock {
public:
    // The desktop's keyboard interval (the one Qt's type-to-select uses).
    VKLTypeAheadClock();
    explicit VKLTypeAheadClock(int intervalMs)
        : m_intervalMs(intervalMs)
    {}

    // A key typed part of a name at `timestampMs`.
    void typed(quint64 timestampMs) { m_last = timestampMs; }
    // A key that types nothing (an arrow, Escape, a shortcut) ends the name.
    void interrupted() { m_last.reset(); }
    bool isTyping(quint64 timestampMs) const;

private:
    int m_intervalMs;
    std::optional<quint64> m_last;
};
