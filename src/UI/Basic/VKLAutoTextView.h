#pragma once

#include <QTextEdit>

class VKLAutoTextBox;
class VKLAutoTextViewDelegate;

// The text of the rename editor: plain text only, wrapped anywhere, centred; the commit and
// cancel keys go to the delegate instead of the text, so no line break can be typed.
class VKLAutoTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit VKLAutoTextView(QWidget* parent = nullptr);

    VKLAutoTextViewDelegate* autoTextDelegate() const { return m_delegate; }
    void setAutoTextDelegate(VKLAutoTextViewDelegate* delegate) { m_delegate = delegate; }

    // The size the text takes when wrapped at `wrapWidth`.
    QSizeF textSize(double wrapWidth) const;

    // Only plain text goes in, line breaks turned into spaces.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    VKLAutoTextViewDelegate* m_delegate = nullptr;
};
