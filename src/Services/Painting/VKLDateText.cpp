/*
 * Turns a date into display text at three levels of detail and finds the level that fits a width.
 * Both text() and fittingLevel() go through partsOf(), which converts to local time and settles
 * "Today" or "Yesterday", and textOf(), which formats one level from those parts. A level found by
 * measuring therefore holds for the drawn text only with the same now and locale.
 */
#include "VKLDateText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// What every level's text is made of, read once for all levels.
struct DateParts {
    QDate day;
    QTime time;
    std::optional<QString> relative;
};

// Qt has no relative dates; these two are our own words.
std::optional<QString> relativeDay(const QDate& day, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return QCoreApplication::translate("VKLDateLabel", "Today");
    // Counts calendar days, not 24 hours: at 00:10, a file from 23:50 is already "Yesterday".
    if (day == today.addDays(-1))
        return QCoreApplication::translate("VKLDateLabel", "Yesterday");
    return std::nullopt;
}

DateParts partsOf(const QDateTime& date, const QDateTime& now)
{
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    return {day, local.time(), relativeDay(day, now)};
}

// The medium format of the locale last asked for: a list paints many dates in one locale.
QString cachedMediumFormat(const QLocale& locale)
{
    // One entry per thread, so no lock is needed; a different locale replaces it.
    thread_local std::optional<std::pair<QLocale, QString>> last;
    if (!last || !(last->first == locale))
        last = std::pair(locale, VKLDateText::mediumDateFormat(locale));
    return last->second;
}

QString textOf(const DateParts& parts, int level, const QLocale& locale)
{
    QString day;
    // A relative day reads the same at levels 0 and 1, so only level 2, which drops the time,
    // makes it shorter.
    if (parts.relative)
        day = *parts.relative;
    else if (level == 0)
        day = locale.toString(parts.day, cachedMediumFormat(locale));
    else
        day = locale.toString(parts.day, QLocale::ShortFormat);
    if (level >= VKLDateText::levelCount - 1)
        return day;
    const QString time = locale.toString(parts.time, QLocale::ShortFormat);
    return QCoreApplication::translate("VKLDateLabel", "%1, %2", "date, time").arg(day, time);
}

} // namespace

QString VKLDateText::mediumDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The separators go with the weekday, whether it leads or ends: "dddd, MMMM d, yyyy" becomes
    // "MMMM d, yyyy", then "MMM d, yyyy".
    static const QRegularExpression weekday(QStringLiteral("dddd[,\\s]*|[,\\s]*dddd"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

QString VKLDateText::text(const std::optional<QDateTime>& date, int level, const QDateTime& now,
                          const QLocale& locale)
{
    if (!date || !date->isValid())
        return QStringLiteral("--");
    return textOf(partsOf(*date, now), level, locale);
}

int VKLDateText::fittingLevel(const std::optional<QDateTime>& date, double width,
                              const std::function<double(const QString&)>& textWidth,
                              const QDateTime& now, const QLocale& locale)
{
    if (!date || !date->isValid())
        return textWidth(QStringLiteral("--")) < width - fitMargin ? 0 : levelCount - 1;
    const DateParts parts = partsOf(*date, now);
    for (int level = 0; level < levelCount; ++level) {
        // Strictly narrower: in a column of 100, a text of 95 does not fit.
        if (textWidth(textOf(parts, level, locale)) < width - fitMargin)
            return level;
    }
    return levelCount - 1;
}
