#include "Collation.h"

#include <QCollator>
#include <QLocale>

namespace platform {

namespace {

QCollator makeCollator()
{
    QLocale locale;
    // The C locale's collator ignores numeric mode; English keeps the order people expect.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    return collator;
}

const QCollator& threadCollator()
{
    thread_local const QCollator collator = makeCollator();
    return collator;
}

} // namespace

int localizedStandardCompare(const QString& a, const QString& b)
{
    return threadCollator().compare(a, b);
}

QCollatorSortKey localizedStandardSortKey(const QString& s)
{
    return threadCollator().sortKey(s);
}

int caseInsensitiveCompare(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

} // namespace platform
