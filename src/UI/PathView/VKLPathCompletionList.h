#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QListView;
class QStringListModel;

// The path field's completion list: an overlay inside the field's window, just under the
// field, that never takes the focus, so typing goes on in the field while it shows. It shows
// while it has rows and the field edits.
class VKLPathCompletionList : public QFrame {
    Q_OBJECT
public:
    static constexpr int maximumVisibleRows = 12;

    // The list lives in the field's window and follows the field.
    explicit VKLPathCompletionList(QWidget& field);

    // New rows: shown under the field when there are any, hidden otherwise.
    void setPaths(const QStringList& paths);
    QStringList paths() const;
    // Selects the row and scrolls it into view.
    void selectRow(int row);
    int selectedRow() const;
    QListView& listView() const { return *m_view; }

Q_SIGNALS:
    // A click on a row.
    void rowClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_field;
    QListView* m_view = nullptr;
    QStringListModel* m_model = nullptr;
};
