#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class VKLAutoTextView;

// The in-place rename editor: a text view that grows with its text, wrapping at `maxWidth`
// and growing in height up to `maxHeight`, then scrolling.
class VKLAutoTextBox : public QWidget {
    Q_OBJECT
public:
    // The length (UTF-16) of a file name's base name when only that should be selected; none
    // to select the whole name.
    using BaseNameRule = std::function<std::optional<int>(const QString& name)>;

    explicit VKLAutoTextBox(QWidget* parent = nullptr);

    VKLAutoTextView* textView() const { return m_textView; }

    bool isFilename() const { return m_isFilename; }
    void setFilename(bool isFilename) { m_isFilename = isFilename; }
    // How file names are split; the text fields' rule is installed by the owner.
    void setBaseNameRule(BaseNameRule rule) { m_baseNameRule = std::move(rule); }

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
    BaseNameRule m_baseNameRule;
    double m_maxWidth = 100;
    double m_maxHeight = 0;
};
