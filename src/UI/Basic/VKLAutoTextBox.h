#pragma once

#include <QWidget>

class VKLAutoTextView;

// The in-place rename editor: a text view that grows with its text, wrapping at `maxWidth`
// and growing in height up to `maxHeight`, then scrolling.
class VKLAutoTextBox : public QWidget {
    Q_OBJECT
public:
    explicit VKLAutoTextBox(QWidget* parent = nullptr);

    VKLAutoTextView* textView() const { return m_textView; }

    // A file name gets only its base name selected when editing begins, as in the text fields.
    bool isFilename() const { return m_isFilename; }
    void setFilename(bool isFilename) { m_isFilename = isFilename; }

    double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double width);
    double maxHeight() const { return m_maxHeight; }
    void setMaxHeight(double height);

    // Puts the name in and selects it, or only its base name for a file name.
    void beginEditing(const QString& name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    VKLAutoTextView* m_textView = nullptr;
    bool m_isFilename = false;
    double m_maxWidth = 100;
    double m_maxHeight = 0;
};
