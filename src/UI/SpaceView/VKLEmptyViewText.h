#pragma once

#include "Model/VKLFileEntry.h"

#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemView;

// A greyed line centred in an item view's empty area, as the desktop's file managers say that a
// place holds nothing: painted beneath the rows while the view's model has none at the view's
// top level, so it goes with the first row in and comes back with the last one out. The text is
// asked anew at each paint; an empty text paints nothing. Lives on the view's viewport.
class VKLEmptyViewText : public QObject {
    Q_OBJECT
public:
    VKLEmptyViewText(QAbstractItemView& view, std::function<QString()> text);

    // What a view showing `folder` says when it has no rows: a place that gathers its items
    // says so once it has heard from them; an ordinary folder says nothing.
    static QString forFolder(const VKLFileEntryPtr& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchModel();
    void paint();

    QAbstractItemView& m_view;
    std::function<QString()> m_text;
};
