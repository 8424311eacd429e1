#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The date expression of new-file names: the first "$date(pattern)" of a name is replaced by
// the moment formatted with that pattern. Patterns are ICU's date-field symbols, so ICU's own
// formatter renders them (Qt's letters differ: its "z" is milliseconds, its "a" gives "pm").
class VKLDateExpression {
public:
    VKLDateExpression() = delete;

    // The moment in the pattern, in the locale (an ICU or Qt locale name such as "de_DE") and
    // in the moment's own time zone. Text in single quotes is literal; an empty pattern gives
    // the empty text.
    static QString format(const QString& pattern, const QDateTime& when, const QString& locale);

    // The name with its first date expression replaced; other expressions stay as typed. The
    // expression ends at the first ")"; without one nothing is replaced.
    static QString expand(const QString& name, const QDateTime& when, const QString& locale);
    // As above, at the current moment and in the user's locale.
    static QString expand(const QString& name);

    // The clock and the locale expand(name) uses; tests fix them, an empty function or name
    // brings the real ones back.
    static void setClock(std::function<QDateTime()> now);
    static void setLocale(const QString& locale);
    static QDateTime now();
    static QString locale();
};
