#pragma once

#include "Services/Painting/VKLFilenameLayout.h"

#include <QColor>
#include <QList>
#include <QWidget>

// The name under an icon as a widget of its own, for places that show a single item; the icon
// view paints the same layout from its delegate. Only the drawn lines take clicks: elsewhere
// the label is see-through for the mouse, so a click beside a short line reaches the view
// behind.
//
// Until `renderReady` is set it draws as a plain centred one-line label.
class VKLFilenameLabel : public QWidget {
    Q_OBJECT
public:
    explicit VKLFilenameLabel(QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);

    double maxWidth() const { return m_maxWidth; }
    // The widest text (dots included, margins not) before the name takes two lines.
    void setMaxWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    // The radius of the selection background and the margin on each side of a line.
    void setCornerRadius(double radius);
    const QList<QColor>& tagColors() const { return m_tagColors; }
    void setTagColors(const QList<QColor>& colors);

    bool renderReady() const { return m_renderReady; }
    void setRenderReady(bool ready);

    // The item's state, given by its owner: selected items get the background, and the
    // focused look (accent colour, light text) while their view has the keyboard focus.
    void setSelected(bool selected);
    void setFocusedLook(bool focused);
    bool isSelected() const { return m_selected; }

    // The layout as last painted or hit-tested (made on demand).
    const VKLFilenameLayout& layout() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void invalidate();
    void updateMask();
    VKLFilenameLayout::Look look() const;

    QString m_text;
    double m_maxWidth = 100;
    double m_cornerRadius = 4;
    QList<QColor> m_tagColors;
    bool m_renderReady = false;
    bool m_selected = false;
    bool m_focused = false;
    mutable VKLFilenameLayout m_layout;
};
