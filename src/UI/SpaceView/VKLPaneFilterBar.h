#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The pane's filter field, shown above its folder while the user filters by name. Escape or the
// close button clears and closes it; Return or Down hands the keys to the folder's rows, the
// filter staying on (so Ctrl+A then selects what is shown).
class VKLPaneFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit VKLPaneFilterBar(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;
    // Shows the bar and puts the keys in its field, its text selected.
    void open();
    // Clears the text and hides the bar.
    void dismiss();

Q_SIGNALS:
    void textChanged(const QString& text);
    // The user closed the bar or left its field for the rows.
    void dismissed();
    void leftForRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field = nullptr;
    QToolButton* m_close = nullptr;
};
