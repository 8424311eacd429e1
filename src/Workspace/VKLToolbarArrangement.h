#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The one toolbar arrangement all workspace windows share: which items stand in what order and
// whether the strip uses the small size. Kept in the settings store; a window whose user saved
// none shows the default list, read afresh each time so the program settings still count.
namespace VKLToolbarArrangement {

// VKLToolbarArrangementChanges::changed is emitted when the arrangement or the size changed;
// every open toolbar follows.

// The list as a toolbar may hold it: identifiers the customisation does not offer are dropped,
// and so is every repeat of an item (spaces and flexible spaces may repeat).
QStringList validated(const QStringList& identifiers);

// The saved arrangement (validated), else the default list.
QStringList current();
bool isCustomised();
// Stores the validated list and tells every open toolbar.
void save(const QStringList& identifiers);
// Forgets the saved arrangement, so windows show the default list again.
void reset();

bool smallSize();
void setSmallSize(bool small);

// Editing steps of the customisation, each answering the new list. A step that makes no sense
// (an unknown identifier, an item already there, an index out of range) leaves it as it was.
QStringList added(const QStringList& list, int index, const QString& identifier);
QStringList removed(const QStringList& list, int index);
QStringList moved(const QStringList& list, int from, int to);

// The name the customisation shows for an identifier, also for the items without a label.
QString displayName(const QString& identifier);

// How many leading items of the strip fit in `available` pixels; the rest go to the overflow
// menu, whose button then takes `overflowWidth` at the end. `widths` are the items' narrowest
// widths (a flexible space counts 0); `spacing` stands between neighbours.
int fittingCount(const std::vector<int>& widths, int available, int overflowWidth, int spacing);

} // namespace VKLToolbarArrangement
