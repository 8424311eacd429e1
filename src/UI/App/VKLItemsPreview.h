#pragma once

#include "Preview/VKLQuickLookPanel.h"

#include <QObject>
#include <QStringList>

// The preview panel on a fixed list of items: where Get Info goes while this program serves
// the desktop's file-browser name itself (it has no properties window of its own). Escape
// closes the panel. It must not outlive the panel: the shared panel is its parent. Main thread.
class VKLItemsPreview : public QObject, public VKLQuickLookSource {
    Q_OBJECT
public:
    VKLItemsPreview(VKLQuickLookPanel& panel, QObject* parent);

    // The shared panel on the items, through the one preview kept as the panel's child.
    static void showShared(const QStringList& paths);

    void show(const QStringList& paths);
    const QStringList& paths() const { return m_paths; }

    int previewItemCount() const override { return int(m_paths.size()); }
    std::optional<QString> previewItemPath(int index) const override;
    void previewKeyEvent(const platform::KeyEvent& event, bool keyDown) override;

private:
    VKLQuickLookPanel& m_panel;
    QStringList m_paths;
};
