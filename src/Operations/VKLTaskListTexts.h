#pragma once

#include "VKLFileOperation.h"

#include <QString>
#include <QtGlobal>

class VKLFileOperationItem;

// What the task list and the status item show of a running item, apart from any widget.
namespace VKLTaskListTexts {

// "Copying “name”..." and its kin, with the last component of the source; empty for the kinds
// that change nothing on disk by themselves (new folders and files).
QString rowText(VKLFileOperation action, const QString& from);
// "Preparing..." until the first byte is copied, then "1.2 MB/3.4 MB".
QString byteLine(quint64 current, quint64 total);
// "1.2 MB/3.4 MB" as a progress report gives it, even at 0.
QString progressLine(quint64 current, quint64 total);
// A bar's maximum: the total, or 1 when it is 0, so an item that copies nothing still has a bar.
quint64 progressMaximum(quint64 total);
// Bars count in steps of a ten-thousandth: byte counts exceed what a bar holds.
inline constexpr int barRange = 10000;
int barValue(quint64 value, quint64 maximum);
// The bytes an item copies: the sizes of its copy entries (0 while it has none).
quint64 itemTotal(const VKLFileOperationItem& item);

// The list's height for a number of rows: 62 a row, at least one and at most five shown, plus
// 32 for the frame.
inline constexpr int rowHeight = 62;
inline constexpr int extraHeight = 32;
inline constexpr int maximumVisibleRows = 5;
int listHeight(int rows);

} // namespace VKLTaskListTexts
