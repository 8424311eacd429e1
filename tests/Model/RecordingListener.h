/*
 * Tests change reports by replaying them on a list of names for each parent and comparing that
 * list with the real children after each finished removal, insertion or move. A test calls
 * follow() on a folder before changing it, since a parent that was never followed starts with an
 * empty list. Afterwards the lines in reports show the exact ranges and their order.
 */
#pragma once

#include "Model/EntryTestSupport.h"
#include "Model/VKLEntryChangeListener.h"
#include "Model/VKLFileEntry.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

namespace tarnix::test {

// Writes each report as one line ("insert root 1-2") and replays it on a copy of the names, as
// a model would, so a test sees both the ranges and whether they lead to the new children.
class RecordingListener : public VKLEntryChangeListener {
public:
    QStringList reports;
    // The key is the bare name, so two folders of the same name in one tree would share a list.
    QHash<QString, QStringList> mirror; // by the parent's name

    void follow(const VKLFileEntry& parent) { mirror[parent.name] = namesOf(parent.children()); }

    void childrenAboutToBeRemoved(const VKLFileEntry& parent, qsizetype first,
                                  qsizetype last) override
    {
        report("remove", parent, first, last);
        QStringList& names = mirror[parent.name];
        // The reported last row is included, but erase stops before its end: for 1-2 it runs from
        // 1 up to 3.
        names.erase(names.begin() + first, names.begin() + last + 1);
    }
    void childrenRemoved(const VKLFileEntry& parent) override { check(parent); }
    void childrenAboutToBeInserted(const VKLFileEntry& parent, qsizetype first,
                                   qsizetype last) override
    {
        report("insert", parent, first, last);
        // The new children are not in the parent yet, so their names can only be read in
        // childrenInserted; until then the range waits here.
        m_pending = {first, last};
    }
    void childrenInserted(const VKLFileEntry& parent) override
    {
        QStringList& names = mirror[parent.name];
        // Going upwards puts each name straight into its final row.
        for (qsizetype row = m_pending.first; row <= m_pending.second; ++row)
            names.insert(row, parent.children()[size_t(row)]->name);
        check(parent);
    }
    void childrenAboutToBeMoved(const VKLFileEntry& parent, qsizetype first, qsizetype last,
                                qsizetype destination) override
    {
        report("move", parent, first, last, QStringLiteral(" to %1").arg(destination));
        QStringList& names = mirror[parent.name];
        const qsizetype count = last - first + 1;
        const QStringList block = names.mid(first, count);
        names.remove(first, count);
        // The destination counts rows before the removal, so a move downwards shifts it by the
        // size of the block. With a b c d e, moving 0-1 to 4 leaves c d e and inserts at 4 - 2 =
        // 2: c d a b e.
        const qsizetype at = destination > last ? destination - count : destination;
        for (qsizetype i = 0; i < count; ++i)
            names.insert(at + i, block[i]);
    }
    void childrenMoved(const VKLFileEntry& parent) override { check(parent); }
    void childrenAboutToBeReordered(const VKLFileEntry& parent) override
    {
        reports << QStringLiteral("reorder %1").arg(parent.name);
    }
    void childrenReordered(const VKLFileEntry& parent) override
    {
        QStringList before = mirror[parent.name];
        QStringList after = namesOf(parent.children());
        // A reorder report carries no ranges to replay, so only the set of names is compared, and
        // follow() then takes over the new order.
        before.sort();
        after.sort();
        EXPECT_EQ(before, after) << "a reorder keeps the same children";
        follow(parent);
    }
    void childrenChanged(const VKLFileEntry& parent, qsizetype first, qsizetype last) override
    {
        // Only written down: the list of names is neither changed nor compared here.
        report("changed", parent, first, last);
    }

private:
    void report(const char* what, const VKLFileEntry& parent, qsizetype first, qsizetype last,
                const QString& more = {})
    {
        // Only a move passes more text, which brings its own leading space, as in "move root 0-1
        // to 4".
        reports << QStringLiteral("%1 %2 %3-%4%5")
                       .arg(QLatin1String(what), parent.name)
                       .arg(first)
                       .arg(last)
                       .arg(more);
    }
    void check(const VKLFileEntry& parent)
    {
        EXPECT_EQ(mirror[parent.name], namesOf(parent.children()))
            << "after a step in " << qPrintable(parent.name);
    }

    // The range of the insertion under way, first and last row included.
    std::pair<qsizetype, qsizetype> m_pending;
};

} // namespace tarnix::test
