#include "Model/VKLChildIndex.h"

#include "Model/VKLFileEntry.h"
#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QHash>
#include <random>

namespace {

using VKLChildIndexTest = tarnix::test::TarnixTest;

// An entry that exists only in memory: the index reads nothing but its name.
VKLFileEntryPtr entryNamed(const QString& name)
{
    return VKLFileEntry::makeListed("/nowhere/", name, false,
                                    {VKLSpaceViewColumnId::name, true, false}, {});
}

// Names of every kind a folder may hold: plain ones, ones that differ only in case or in how
// an accent is written (distinct names on this file system), and ones that are not UTF-8.
QString nameFor(int i)
{
    switch (i % 5) {
    case 0:
        return QStringLiteral("Report %1.pdf").arg(i);
    case 1:
        return QStringLiteral("report %1.PDF").arg(i - 1);
    case 2:
        return QStringLiteral("caf\u00e9 %1").arg(i);
    case 3:
        return QStringLiteral("cafe\u0301 %1").arg(i - 1);
    default:
        return platform::decodeFileName(QByteArray("raw\xff\xfe ") + QByteArray::number(i));
    }
}

// Compares the index with a plain hash that went through the same changes.
void expectSame(const VKLChildIndex& index, const QHash<QString, VKLFileEntryPtr>& model,
                const QSet<QString>& gone)
{
    ASSERT_EQ(index.size(), model.size());
    for (auto it = model.begin(); it != model.end(); ++it)
        ASSERT_EQ(index.value(it.key()), it.value()) << it.key().toStdString();
    for (const QString& name : gone) {
        if (!model.contains(name)) {
            ASSERT_FALSE(index.contains(name)) << name.toStdString();
        }
    }
    qsizetype visited = 0;
    index.forEach([&](const VKLFileEntryPtr& entry) {
        ++visited;
        EXPECT_EQ(model.value(entry->name), entry);
    });
    EXPECT_EQ(visited, model.size());
}

// Any run of puts, replacements, removals (by name, and by the entry under a name it no
// longer has) and renames leaves the index answering what a plain hash answers: each name
// finds its latest entry, a removed one finds nothing, whatever the runs of taken slots the
// names fell into. Small folders fill a table of eight slots so runs wrap round its end; the
// big one grows the table many times over.
TEST_F(VKLChildIndexTest, AnswersAsAPlainHashThroughAnyChanges)
{
    std::mt19937 random(20261217);
    for (const int most : {6, 40, 3000}) {
        SCOPED_TRACE(most);
        VKLChildIndex index;
        QHash<QString, VKLFileEntryPtr> model;
        QSet<QString> gone;
        int next = 0;
        const auto anyName = [&] {
            auto it = model.begin();
            std::advance(it, std::uniform_int_distribution<qsizetype>(0, model.size() - 1)(random));
            return it.key();
        };
        for (int step = 0; step < most * 12; ++step) {
            const bool filling = step < most * 6;
            const int roll = std::uniform_int_distribution<int>(0, 9)(random);
            if (model.isEmpty() || (filling && roll < 5) || (!filling && roll < 2)) {
                const VKLFileEntryPtr entry = entryNamed(nameFor(next++));
                index.insert(entry);
                model.insert(entry->name, entry);
            } else if (roll < 6) {
                // Another entry under a name already there (two items may share one) takes it.
                const VKLFileEntryPtr entry = entryNamed(anyName());
                index.insert(VKLChildIndex::hashOf(entry->name), entry);
                model.insert(entry->name, entry);
            } else if (roll < 8) {
                const QString name = anyName();
                EXPECT_TRUE(index.remove(name));
                model.remove(name);
                gone.insert(name);
            } else {
                // A rename: the entry leaves under its old name, found by the entry itself.
                const QString oldName = anyName();
                const VKLFileEntryPtr entry = model.take(oldName);
                entry->name = nameFor(next++);
                EXPECT_FALSE(index.remove(oldName, entryNamed(oldName).get()));
                EXPECT_TRUE(index.remove(oldName, entry.get()));
                index.insert(entry);
                model.insert(entry->name, entry);
                gone.insert(oldName);
            }
            if (most < 100 || step % 500 == 0) {
                ASSERT_NO_FATAL_FAILURE(expectSame(index, model, gone)) << "step " << step;
            }
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(index, model, gone));
        while (!model.isEmpty()) {
            const QString name = anyName();
            EXPECT_TRUE(index.remove(name, model.take(name).get()));
        }
        EXPECT_TRUE(index.isEmpty());
        EXPECT_FALSE(index.remove(nameFor(0)));
    }
}

} // namespace
