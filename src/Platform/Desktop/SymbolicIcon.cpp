/*
 * Wraps a one-colour icon in an engine that recolours it from the application palette each time it
 * is drawn. Both paint() and pixmap() go through scaledPixmap(), which asks colorFor() for the
 * current colour, looks for a finished image in QPixmapCache and otherwise renders and tints the
 * glyph. Sizes and the name come from the wrapped icon.
 */
#include "SymbolicIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>

namespace platform {

namespace {

class SymbolicIconEngine : public QIconEngine {
public:
    explicit SymbolicIconEngine(QIcon glyph)
        : m_glyph(std::move(glyph))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        const QColor color = colorFor(mode);
        // The colour is part of the key, so after a palette change the old image is simply not
        // found and a new one is tinted.
        const QString key = QStringLiteral("tarnix-symbolic-%1-%2x%3@%4-%5-%6")
                                .arg(m_glyph.cacheKey())
                                .arg(size.width())
                                .arg(size.height())
                                .arg(scale)
                                .arg(color.rgba())
                                .arg(int(state));
        QPixmap tinted;
        if (QPixmapCache::find(key, &tinted))
            return tinted;
        // Always the normal mode: the colour alone expresses disabled or selected, without a
        // second effect from the glyph's own engine.
        tinted = m_glyph.pixmap(size, scale, QIcon::Normal, state);
        if (tinted.isNull())
            return tinted;
        QPainter painter(&tinted);
        // SourceIn keeps the glyph's transparency and replaces its colour. The rectangle is in
        // device pixels, so at scale 2 a 16-pixel glyph gets a 32-unit fill, more than enough to
        // cover it.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), color);
        painter.end();
        QPixmapCache::insert(key, tinted);
        return tinted;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_glyph.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_glyph.availableSizes(mode, state);
    }

    QString iconName() override { return m_glyph.name(); }
    QString key() const override { return QStringLiteral("tarnix-symbolic"); }
    QIconEngine* clone() const override { return new SymbolicIconEngine(m_glyph); }

private:
    static QColor colorFor(QIcon::Mode mode)
    {
        const QPalette palette = QGuiApplication::palette();
        switch (mode) {
        case QIcon::Disabled:
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        case QIcon::Selected:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        default:
            return palette.color(QPalette::Active, QPalette::WindowText);
        }
    }

    QIcon m_glyph;
};

} // namespace

QIcon glyphFollowingPalette(const QIcon& glyph)
{
    // A null icon stays null, so callers can still test for it; wrapped in an engine it would no
    // longer report itself as null.
    return glyph.isNull() ? glyph : QIcon(new SymbolicIconEngine(glyph));
}

QIcon followingPalette(const QIcon& icon)
{
    if (icon.isNull() || !icon.name().endsWith(QLatin1String("-symbolic")))
        return icon;
    return glyphFollowingPalette(icon);
}

} // namespace platform
