#pragma once

#include <QHash>
#include <QString>
#include <optional>

class QPainter;
class QPalette;
class QRect;

// The folders of a list that could not be opened, each with the system's reason: the row shows
// a lock in place of its disclosure triangle, with the reason as its tool tip (the text the pane
// shows when such a folder is opened itself). The mark stays until the folder opens. Main
// thread.
class VKLRefusedFolderMarks {
public:
    void mark(const QString& folder, const QString& reason) { m_reasons.insert(folder, reason); }
    // True when the folder was marked.
    bool unmark(const QString& folder) { return m_reasons.remove(folder) > 0; }
    std::optional<QString> reason(const QString& folder) const;

    // The lock, centred in the row's disclosure area.
    static void paint(QPainter& painter, const QRect& area, const QPalette& palette);

private:
    QHash<QString, QString> m_reasons;
};
