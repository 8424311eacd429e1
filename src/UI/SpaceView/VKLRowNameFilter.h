#pragma once

#include <QObject>
#include <QString>

class QAbstractItemView;
class QItemSelection;

// Hides the rows of a view's shown folder whose names do not hold the filter's text, and keeps
// them out of the selection: a Select All, a Shift range or an earlier selection never takes a
// row the user cannot see, so a cut or copy acts on exactly what is shown. Rows that arrive or
// are renamed while the filter holds text are judged as they come. Main thread.
class VKLRowNameFilter : public QObject {
    Q_OBJECT
public:
    explicit VKLRowNameFilter(QAbstractItemView& view);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // The rows of the shown folder this filter hides now.
    qsizetype hiddenCount() const;

Q_SIGNALS:
    // Rows were hidden or shown again.
    void shownChanged();

private:
    void applyRows(int first, int last);
    void applyAll();
    bool isHidden(int row) const;
    void setHidden(int row, bool hidden);
    void dropHidden(const QItemSelection& selected);

    QAbstractItemView& m_view;
    QString m_text;
};
