#pragma once

#include <QIcon>
#include <QObject>
#include <functional>
#include <memory>

class QSystemTrayIcon;

// A workspace's entry in the desktop's tray: its name as tool tip and, since trays show no
// text, its first letter drawn into the icon. A click brings the workspace's window forward.
class VKLWorkspaceStatusItem : public QObject {
    Q_OBJECT
public:
    // None where the desktop has no tray.
    static std::unique_ptr<VKLWorkspaceStatusItem> make(const QString& name,
                                                        std::function<void()> clicked);
    ~VKLWorkspaceStatusItem() override;

    void setName(const QString& name);
    QString name() const { return m_name; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    // The name's first letter, upper case, on a rounded square; a blank square for no name.
    static QIcon letterIcon(const QString& name);

private:
    VKLWorkspaceStatusItem(const QString& name, std::function<void()> clicked);

    QSystemTrayIcon* m_tray;
    QString m_name;
    std::function<void()> m_clicked;
};
