/*
 * Replaces a $date(...) marker in a name with a formatted date, using ICU's date patterns. The
 * one-argument expand takes the time and locale from process-wide overrides, or from the system
 * clock and Qt's default locale where none is set, and passes them to the full expand. That finds
 * the marker and has format render the pattern between its parentheses.
 */
#include "VKLDateExpression.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <unicode/udat.h>
#include <unicode/ustring.h>

namespace {

struct Overrides {
    std::function<QDateTime()> now;
    QString locale;
};

Overrides& overrides()
{
    static Overrides shared;
    return shared;
}

const UChar* utf16(const QString& text)
{
    // The pointer borrows the string's own buffer, so the string must outlive its use and stay
    // unmodified.
    return reinterpret_cast<const UChar*>(text.utf16());
}

} // namespace

QString VKLDateExpression::format(const QString& pattern, const QDateTime& when,
                                  const QString& locale)
{
    if (pattern.isEmpty())
        return {};
    const QByteArray localeId = locale.toUtf8();
    const QByteArray zoneId = when.timeZone().id();
    const QString zone = zoneId.isEmpty() ? QString::fromUtf8(QTimeZone::systemTimeZoneId())
                                          : QString::fromUtf8(zoneId);
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* formatter =
        udat_open(UDAT_PATTERN, UDAT_PATTERN, localeId.constData(), utf16(zone),
                  static_cast<int32_t>(zone.size()), utf16(pattern),
                  static_cast<int32_t>(pattern.size()), &status);
    if (U_FAILURE(status) || !formatter) {
        if (formatter)
            udat_close(formatter);
        return {};
    }
    const auto date = static_cast<UDate>(when.toMSecsSinceEpoch());
    QString result(64, Qt::Uninitialized);
    int32_t length = udat_format(formatter, date, reinterpret_cast<UChar*>(result.data()),
                                 static_cast<int32_t>(result.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU functions return at once when handed a failed status, so it must be cleared before
        // the second try. A 90-unit result overflows the 64-unit buffer, and length then holds 90,
        // the exact size to retry with.
        status = U_ZERO_ERROR;
        result.resize(length);
        length = udat_format(formatter, date, reinterpret_cast<UChar*>(result.data()), length,
                             nullptr, &status);
    }
    udat_close(formatter);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return {};
    result.resize(length);
    return result;
}

QString VKLDateExpression::expand(const QString& name, const QDateTime& when, const QString& locale)
{
    static const QRegularExpression expression(QStringLiteral("\\$date\\(([^\\)]*)\\)"));
    const QRegularExpressionMatch match = expression.match(name);
    if (!match.hasMatch())
        return name;
    // Only the first marker is replaced: in 2024, "$date(yyyy) $date(MM)" becomes "2024
    // $date(MM)". A pattern that ICU rejects formats to nothing, so its marker just disappears.
    QString result = name;
    result.replace(match.capturedStart(), match.capturedLength(),
                   format(match.captured(1), when, locale));
    return result;
}

QString VKLDateExpression::expand(const QString& name)
{
    return expand(name, now(), locale());
}

void VKLDateExpression::setClock(std::function<QDateTime()> now)
{
    overrides().now = std::move(now);
}

void VKLDateExpression::setLocale(const QString& locale)
{
    overrides().locale = locale;
}

QDateTime VKLDateExpression::now()
{
    // Setting an empty function brings the system clock back.
    return overrides().now ? overrides().now() : QDateTime::currentDateTime();
}

QString VKLDateExpression::locale()
{
    return overrides().locale.isEmpty() ? QLocale().name() : overrides().locale;
}
