#pragma once

#include "SpaceView/VKLSpaceIconsModel.h"

#include <QStyledItemDelegate>

class VKLFilenameLayout;

// Paints the items of the icons view: the icon or thumbnail on its backdrop (the selection
// colour when selected), the name on up to two lines with its tag dots, the brief line under
// it, and the status badge in the backdrop's corner. It also answers where an item's image and
// texts lie, so only they take clicks.
class VKLSpaceIconsItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit VKLSpaceIconsItemDelegate(QObject* parent = nullptr);

    struct Geometry {
        QRectF backdrop;
        QRectF iconBox;
        QPointF nameTopCentre;
    };
    static Geometry geometry(const QRectF& cell, const VKLSpaceIconsModel::Level& level);
    // The part of the icon's box an image of that size fills, kept in proportion.
    static QRectF imageRect(const QSizeF& image, const QRectF& box);
    // Whether the point falls on the image (not its margins) or on one of the texts.
    bool hits(const QModelIndex& index, const QRectF& cell, const QPointF& point) const;
    // Whether the point falls on the name.
    bool hitsName(const QModelIndex& index, const QRectF& cell, const QPointF& point) const;

    void setLevel(int level) { m_level = VKLSpaceIconsModel::clampedLevel(level); }
    void setFontSize(double points) { m_fontSize = points > 0 ? points : 12; }
    // The entry whose name an editor covers: its name is not painted.
    void setEditingEntry(const VKLFileEntry* entry) { m_editing = entry; }
    // The entry a drop would go into: painted as selected.
    void setDropEntry(const VKLFileEntry* entry) { m_drop = entry; }
    QFont nameFont(const QFont& base) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The name as a tool tip only where it is shown truncated.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    VKLFilenameLayout nameLayout(const QModelIndex& index, const QRectF& cell,
                                 const QFont& font) const;
    QImage imageOf(const QModelIndex& index) const;

    int m_level = 0;
    double m_fontSize = 12;
    const VKLFileEntry* m_editing = nullptr;
    const VKLFileEntry* m_drop = nullptr;
};
