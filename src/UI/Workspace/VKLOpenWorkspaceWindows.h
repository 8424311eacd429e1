#pragma once

#include "Workspace/VKLWorkspaceWindows.h"

#include <QPointer>

class VKLTarnixWindowController;

// The workspace windows of this program, seen from `host` (none for the status item's list).
// The host is watched: once it closes, the list goes on as one without a host.
class VKLOpenWorkspaceWindows : public VKLWorkspaceWindows {
public:
    explicit VKLOpenWorkspaceWindows(VKLTarnixWindowController* host);

    std::optional<QString> hostName() const override;
    bool isOpen(const QString& name) const override;
    void open(const QString& name, bool ownWindow) override;
    bool showInHost(const QString& name) override;
    void remove(const QStringList& names) override;
    void renameOpen(const QString& oldName, const QString& newName) override;

private:
    QPointer<VKLTarnixWindowController> m_host;
};
