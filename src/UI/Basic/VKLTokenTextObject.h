#pragma once

#include <QObject>
#include <QTextObjectInterface>

class VKLTokenField;

// Sizes and draws the tokens of a token field inside its document.
class VKLTokenTextObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit VKLTokenTextObject(VKLTokenField& field);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    VKLTokenField& m_field;
};
