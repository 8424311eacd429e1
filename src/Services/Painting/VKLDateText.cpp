#include "VKLDateText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Qt has no relative dates; these two are our own words.
std::optional<QString> relativeDay(const QDate& day, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return QCoreApplication::translate("VKLDateLabel", "Today");
    if (day == today.addDays(-1))
        return QCoreApplication::translate("VKLDateLabel", "Yesterday");
    return std::nullopt;
}

} // namespace

QString VKLDateText::mediumDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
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
    const QDateTime local = date->toLocalTime();
    const auto relative = relativeDay(local.date(), now);
    QString day;
    if (relative)
        day = *relative;
    else if (level == 0)
        day = locale.toString(local.date(), mediumDateFormat(locale));
    else
        day = locale.toString(local.date(), QLocale::ShortFormat);
    if (level >= levelCount - 1)
        return day;
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    return QCoreApplication::translate("VKLDateLabel", "%1, %2", "date, time").arg(day, time);
}

int VKLDateText::fittingLevel(const std::optional<QDateTime>& date, double width,
                              const std::function<double(const QString&)>& textWidth,
                              const QDateTime& now, const QLocale& locale)
{
    for (int level = 0; level < levelCount; ++level) {
        if (textWidth(text(date, level, now, locale)) < width - fitMargin)
            return level;
    }
    return levelCount - 1;
}
