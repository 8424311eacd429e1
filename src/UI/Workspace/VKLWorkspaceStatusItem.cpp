/*
 * Puts an entry for a workspace into the system tray and runs a callback when it is clicked. Items
 * come from make, as the constructor is private, and it gives null when no tray is available at
 * that moment. setName redraws the icon from the name through letterIcon, which needs no item to
 * work on.
 */
#include "VKLWorkspaceStatusItem.h"

#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

std::unique_ptr<VKLWorkspaceStatusItem> VKLWorkspaceStatusItem::make(const QString& name,
                                                                     std::function<void()> clicked)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    return std::unique_ptr<VKLWorkspaceStatusItem>(
        new VKLWorkspaceStatusItem(name, std::move(clicked)));
}

VKLWorkspaceStatusItem::VKLWorkspaceStatusItem(const QString& name, std::function<void()> clicked)
    : m_tray(new QSystemTrayIcon(this))
    , m_clicked(std::move(clicked))
{
    // The icon has to be set before show, as a tray entry without one is not visible.
    setName(name);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Double, middle and context menu activations are ignored, and an empty callback
                // is allowed.
                if (reason == QSystemTrayIcon::Trigger && m_clicked)
                    m_clicked();
            });
    m_tray->show();
}

VKLWorkspaceStatusItem::~VKLWorkspaceStatusItem()
{
    m_tray->hide();
}

void VKLWorkspaceStatusItem::setName(const QString& name)
{
    m_name = name;
    m_tray->setToolTip(name);
    m_tray->setIcon(letterIcon(name));
}

QIcon VKLWorkspaceStatusItem::letterIcon(const QString& name)
{
    QIcon icon;
    for (const int side : {16, 22, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3a, 0x6e, 0xa5));
        painter.drawRoundedRect(QRectF(0, 0, side, side), side / 5.0, side / 5.0);
        const QString letter = name.trimmed().left(1).toUpper();
        if (!letter.isEmpty()) {
            QFont font = painter.font();
            font.setBold(true);
            // The fraction is cut off: side 16 gives 11 pixels, side 48 gives 33.
            font.setPixelSize(int(side * 0.7));
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, letter);
        }
        // Painting ends before the pixmap is handed to the icon, not at the end of the loop body.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
