#pragma once

#include <QStringList>
#include <QtGlobal>
#include <functional>

// Recognises a group of tabbed workspace windows that is closed at once: made with the group's
// titles when its first tab closes, it absorbs each further tab of the group that closes within
// half a second of the last one it absorbed, and is validated once all have closed.
class VKLCloseTabAction {
public:
    // Milliseconds of the wall clock; tests pass their own.
    using Clock = std::function<qint64()>;
    static constexpr qint64 limitMs = 500;

    explicit VKLCloseTabAction(QStringList tabs, Clock clock = {});

    const QStringList& tabs() const { return m_tabs; }
    const QStringList& remains() const { return m_remains; }
    bool isValidated() const { return m_validated; }

    // Whether the closing window of this title belongs to the group; absorbs it.
    bool validate(const QString& title);

private:
    QStringList m_tabs;
    QStringList m_remains;
    Clock m_clock;
    qint64 m_lastUpdate;
    bool m_validated = false;
};
