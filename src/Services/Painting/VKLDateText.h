#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

// The text of a file's date in a date column: the most detailed of three forms that fits the
// column, today's and yesterday's dates read as "Today" and "Yesterday". "--" without a date.
class VKLDateText {
public:
    // From the most detailed: medium date with short time, short date with short time, short
    // date alone.
    static constexpr int levelCount = 3;
    // A text must be this much narrower than the column to fit.
    static constexpr double fitMargin = 5;

    // The text at one level; `now` decides what today is.
    static QString text(const std::optional<QDateTime>& date, int level, const QDateTime& now,
                        const QLocale& locale = QLocale());

    // The first level whose text is narrower than `width` minus the margin, measured with
    // `textWidth`; the shortest form when none is.
    static int fittingLevel(const std::optional<QDateTime>& date, double width,
                            const std::function<double(const QString&)>& textWidth,
                            const QDateTime& now, const QLocale& locale = QLocale());

    // The date part of the medium form: the locale's long date without its weekday, months
    // abbreviated ("Dec 14, 2026", "14. Dez. 2026").
    static QString mediumDateFormat(const QLocale& locale);
};
