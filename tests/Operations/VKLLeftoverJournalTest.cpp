#include "Operations/VKLLeftoverJournal.h"

#include "Platform/FileTestHelpers.h"
#include "Platform/Files/OwnTemporaries.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace tarnix::test {
namespace {

using platform::OwnTemporaries;

class VKLLeftoverJournalTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        makeDir(path("data"));
        makeDir(path("dst/sub"));
    }

    QString journalOfThisRun() const
    {
        return path("data/") + OwnTemporaries::runTag() + QStringLiteral(".journal");
    }
    // An empty file the journal notes as the placeholder it is.
    void makePlaceholder(VKLLeftoverJournal& journal, const QString& file)
    {
        writeFile(file);
        journal.notePlaceholder(file, *VKLFileIdentity::of(file));
    }
    QString partFile(const QString& folder, const QString& tag) const
    {
        return folder + QStringLiteral("/.tarnix-%1%2.part").arg(tag, QStringLiteral("0000beef"));
    }
};

// A run that died left a placeholder and part files: exactly those go at the next start; a file
// the user put under a noted name, another run's part file and part files in a folder the run
// never wrote into stay.
TEST_F(VKLLeftoverJournalTest, RemovesOnlyWhatTheDeadRunLeftUnchanged)
{
    auto journal = std::make_unique<VKLLeftoverJournal>();
    journal->start(path("data"));
    const QString ours = path("dst/ours.img");
    makePlaceholder(*journal, ours);
    // The user wrote into the placeholder (the copy had ended, the user saved over it).
    const QString written = path("dst/written.txt");
    makePlaceholder(*journal, written);
    writeFile(written, "the user's words");
    // Another empty file now stands under a noted name: a new inode, moved in by the user.
    const QString replaced = path("dst/replaced.txt");
    makePlaceholder(*journal, replaced);
    writeFile(path("dst/elsewhere"));
    ASSERT_EQ(std::rename(QFile::encodeName(path("dst/elsewhere")).constData(),
                          QFile::encodeName(replaced).constData()),
              0);
    journal->noteWritingInto(path("dst/sub"));
    const QString ourPart = path("dst/sub/") + OwnTemporaries::newPartName();
    writeFile(ourPart, "half");
    const QString otherRunPart = partFile(path("dst/sub"), QStringLiteral("0badf00d"));
    writeFile(otherRunPart, "another run");
    const QString unnotedPart = path("dst/") + OwnTemporaries::newPartName();
    writeFile(unnotedPart, "never noted");
    journal.reset(); // dies without clearing its record

    const QStringList removed = VKLLeftoverJournal::cleanUp(journalOfThisRun());
    EXPECT_EQ(QSet<QString>(removed.begin(), removed.end()), QSet<QString>({ours, ourPart}));
    EXPECT_FALSE(QFileInfo::exists(ours));
    EXPECT_FALSE(QFileInfo::exists(ourPart));
    for (const QString& kept : {written, replaced, otherRunPart, unnotedPart})
        EXPECT_TRUE(QFileInfo::exists(kept)) << qPrintable(kept);
    EXPECT_FALSE(QFileInfo::exists(journalOfThisRun()));
}

// The next start goes through every record an earlier run left, by its own run's tag.
TEST_F(VKLLeftoverJournalTest, StartCleansUpTheRecordsOfEarlierRuns)
{
    const QString placeholder = path("dst/big.iso");
    writeFile(placeholder);
    const auto made = *VKLFileIdentity::of(placeholder);
    const QString part = partFile(path("dst"), QStringLiteral("deadbeef"));
    writeFile(part, "half");
    QFile record(path("data/deadbeef.journal"));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("P " + QByteArray::number(made.device) + ' ' + QByteArray::number(made.inode) +
                 ' ' + QByteArray::number(made.changeNanoseconds) + ' ' +
                 QFile::encodeName(placeholder).toBase64() + "\nF " +
                 QFile::encodeName(path("dst")).toBase64() + '\n');
    record.close();

    VKLLeftoverJournal journal;
    const QStringList removed = journal.start(path("data"));
    EXPECT_EQ(QSet<QString>(removed.begin(), removed.end()), QSet<QString>({placeholder, part}));
    EXPECT_FALSE(QFileInfo::exists(path("data/deadbeef.journal")));
    EXPECT_TRUE(QFileInfo::exists(journalOfThisRun()));
    journal.close();
    EXPECT_FALSE(QFileInfo::exists(journalOfThisRun()));
}

// Folders whose copies the dead run began are named at the next start unless it saw them
// complete, or they are gone or are something else now; none of them is removed.
TEST_F(VKLLeftoverJournalTest, NamesTheFolderCopiesTheDeadRunLeftUnfinished)
{
    auto journal = std::make_unique<VKLLeftoverJournal>();
    journal->start(path("data"));
    const QString cut = path("dst/cut");
    const QString complete = path("dst/complete");
    const QString gone = path("dst/gone");
    const QString nowAFile = path("dst/now-a-file");
    const QString twice = path("dst/twice");
    for (const QString& folder : {cut, complete, gone, nowAFile, twice}) {
        journal->noteFolderCopy(folder);
        makeDir(folder);
    }
    writeFile(cut + "/first", "copied before the kill");
    journal->noteFolderCopyComplete(complete);
    journal->noteFolderCopyComplete(twice);
    journal->noteFolderCopy(twice); // copied again, and that copy cut short
    QDir(gone).removeRecursively();
    QDir(nowAFile).removeRecursively();
    writeFile(nowAFile, "the user's");
    journal.reset(); // dies without clearing its record

    QStringList cutShort;
    VKLLeftoverJournal::cleanUp(journalOfThisRun(), &cutShort);
    EXPECT_EQ(cutShort, QStringList({cut, twice}));
    EXPECT_EQ(contentsOf(cut + "/first"), "copied before the kill");
    for (const QString& kept : {complete, twice, nowAFile})
        EXPECT_TRUE(QFileInfo::exists(kept)) << qPrintable(kept);
}

// A record whose run still goes on (another instance) is left alone, and a cleared record
// names nothing any more.
TEST_F(VKLLeftoverJournalTest, LeavesALiveRunAndAClearedRecordAlone)
{
    VKLLeftoverJournal journal;
    journal.start(path("data"));
    const QString placeholder = path("dst/copying.img");
    makePlaceholder(journal, placeholder);
    EXPECT_TRUE(VKLLeftoverJournal::cleanUp(journalOfThisRun()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(placeholder));
    EXPECT_TRUE(QFileInfo::exists(journalOfThisRun()));

    journal.clear();
    EXPECT_EQ(QFileInfo(journalOfThisRun()).size(), 0);
}

} // namespace
} // namespace tarnix::test
