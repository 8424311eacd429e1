/*
 * Keeps the shared toolbar arrangement in two stored options and offers the list operations for
 * editing it. Lists pass through validated() both when saved and when read back, while the default
 * list is used as it comes. Every setter writes the option first and then calls announce(), so a
 * receiver that reads the arrangement in response finds the new value. The editing steps work on
 * copies and store nothing; a caller has to pass their result to save().
 */
#include "VKLToolbarArrangement.h"

#include "Core/VKLOption.h"
#include "VKLToolbarArrangementChanges.h"
#include "VKLToolbarIdentifiers.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace VKLToolbarArrangement {

namespace ids = VKLToolbarIdentifiers;

namespace {

const VKLOption<QStringList>& storedItems()
{
    static const VKLOption<QStringList> option(QStringLiteral("cached_toolbar_item_identifiers"),
                                               {});
    return option;
}

const VKLOption<bool>& storedSmallSize()
{
    static const VKLOption<bool> option(QStringLiteral("cached_toolbar_small_size"), false);
    return option;
}

bool repeats(const QString& identifier)
{
    return identifier == ids::space() || identifier == ids::flexibleSpace();
}

void announce()
{
    Q_EMIT VKLToolbarArrangementChanges::shared().changed();
}

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLToolbar", text);
}

} // namespace

// Keeps the first occurrence of an item and the order of the survivors: space, search, space,
// search becomes space, search, space.
QStringList validated(const QStringList& identifiers)
{
    const QStringList allowed = ids::allowed();
    QSet<QString> seen;
    QStringList list;
    for (const QString& identifier : identifiers) {
        if (!allowed.contains(identifier))
            continue;
        if (!repeats(identifier)) {
            if (seen.contains(identifier))
                continue;
            seen.insert(identifier);
        }
        list << identifier;
    }
    return list;
}

// The stored list; none when nothing (or nothing of the list's kind) is stored.
std::optional<QStringList> storedList()
{
    // Asks the store by key instead of taking the option's value, so that an absent entry stays
    // distinct from the option's empty default.
    const auto stored = platform::SettingsStore::shared().object(storedItems().key());
    return stored ? VKLOptionValue<QStringList>::fromStored(*stored) : std::nullopt;
}

bool isCustomised()
{
    return storedList().has_value();
}

QStringList current()
{
    const auto stored = storedList();
    // Validating again on reading drops stored identifiers that allowed() does not contain.
    return stored ? validated(*stored) : ids::defaults();
}

void save(const QStringList& identifiers)
{
    storedItems().set(validated(identifiers));
    announce();
}

void reset()
{
    storedItems().reset();
    announce();
}

bool smallSize()
{
    return storedSmallSize().value();
}

void setSmallSize(bool small)
{
    storedSmallSize().set(small);
    announce();
}

QStringList added(const QStringList& list, int index, const QString& identifier)
{
    // An index equal to the size is accepted and appends.
    if (index < 0 || index > list.size() || !ids::allowed().contains(identifier) ||
        (!repeats(identifier) && list.contains(identifier)))
        return list;
    QStringList result = list;
    result.insert(index, identifier);
    return result;
}

QStringList removed(const QStringList& list, int index)
{
    if (index < 0 || index >= list.size())
        return list;
    QStringList result = list;
    result.removeAt(index);
    return result;
}

// The target is the item's index in the finished list: moving 0 to 2 in a, b, c gives b, c, a.
QStringList moved(const QStringList& list, int from, int to)
{
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size())
        return list;
    QStringList result = list;
    result.move(from, to);
    return result;
}

QString displayName(const QString& identifier)
{
    if (identifier == ids::space())
        return tr("Space");
    if (identifier == ids::flexibleSpace())
        return tr("Flexible Space");
    if (identifier == ids::quickLauncher())
        return tr("Quick Launch");
    if (identifier == ids::taskStatus())
        return tr("Task Status");
    if (identifier == ids::share())
        return tr("Share");
    const QString label = ids::label(identifier);
    // Falls back to the raw identifier, so an item without a label still shows something.
    return label.isEmpty() ? identifier : label;
}

int fittingCount(const std::vector<int>& widths, int available, int overflowWidth, int spacing)
{
    const int count = int(widths.size());
    const auto span = [&](int n) {
        const int sum = std::accumulate(widths.begin(), widths.begin() + n, 0);
        return sum + spacing * std::max(0, n - 1);
    };
    // The overflow button takes no room when everything fits, so this test comes before the loop
    // that reserves it.
    if (span(count) <= available)
        return count;
    int n = count;
    // Widths 30, 30, 30 with spacing 5, a button of 20 and 80 available: all three need 100, two
    // with the button 90, one with the button 55, so the answer is 1. It can fall to 0, even if
    // the button alone is too wide.
    while (n > 0 && span(n) + spacing + overflowWidth > available)
        --n;
    return n;
}

} // namespace VKLToolbarArrangement
