/*
 * Checks how an entry is dressed for a view: the alpha of its display, its tag dots and its info
 * text. Entries come from bare() when only assigned values matter, or from prepared() when the
 * file on disk counts. Folder counts and image dimensions arrive later, through readFacts(), so
 * the info text is asked both before and after that step. Cut marks, busy items and tags live in
 * shared objects, which the tests fill before asking.
 */
#include "Services/VKLEntryPresentation.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Model/VKLEntryFactsLoader.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLBusyCheckSources.h"
#include "Operations/VKLFileOperationItem.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Services/VKLFileTagManager.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

class VKLEntryPresentationTest : public tarnix::test::TarnixTest {
protected:
    // An entry that reads nothing from disk.
    static VKLFileEntryPtr bare(const QString& path)
    {
        return VKLFileEntry::make(path, nullptr, false, false, false);
    }

    // Runs prepareExtra() at once, so the entry is ready for the alpha and info questions. The
    // path need not exist: the alpha table uses this for a file that was never written.
    VKLFileEntryPtr prepared(const QString& relative)
    {
        auto entry = VKLFileEntry::make(path(relative), nullptr, false, false, true);
        entry->prepareExtra();
        return entry;
    }

    // Reads the entries' counts and media facts as a view has them read, and waits.
    static void readFacts(const std::vector<VKLFileEntryPtr>& entries)
    {
        // The loader and the flag live on this stack frame, and the callback writes to the flag by
        // reference, so the wait has to happen here. ASSERT_TRUE leaves only this function: after
        // a timeout the calling test goes on to its own expectations.
        VKLEntryFactsLoader loader;
        bool done = false;
        loader.request(entries, {}, [&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    }

    // A member rather than a local because the busy-check source captures the fixture and reads
    // this list whenever it is asked.
    std::vector<std::shared_ptr<const VKLFileOperationItem>> items;
};

TEST_F(VKLEntryPresentationTest, DisplayAlphaDimsHiddenMissingCopyingAndMarkedCutItems)
{
    writeFile(path("plain"));
    writeFile(path(".hidden"));
    writeFile(path("cut"));
    writeFile(path("source"));
    auto item = std::make_shared<VKLFileOperationItem>(VKLFileOperation::copy, path("source"),
                                                       path("copying"));
    item->setTarget(path("copying"));
    items.push_back(item);
    VKLBusyCheckSources::shared().setSource([this] { return runningItemsOf(items); });
    VKLDataCenter::shared().updateCuttingFiles({path("cut")});

    const struct {
        QString name;
        double alpha;
    } cases[] = {
        {"plain", 1.0}, {".hidden", 0.5}, {"missing", 0.5}, {"copying", 0.5}, {"cut", 0.5}};
    // One object serves all the checks below, so the later changes have to reach a presentation
    // that has already answered for the same file.
    VKLEntryPresentation presentation;
    for (const auto& c : cases)
        EXPECT_EQ(presentation.displayAlpha(*prepared(c.name)), c.alpha) << c.name.toStdString();

    // The cut set and the setting are taken again when the marks change.
    VKLConf::markCuttingFiles().set(false);
    // The cut set still holds the file here, so an alpha of 1.0 can only come from the setting.
    VKLDataCenter::shared().postCuttingFilesChanged();
    EXPECT_EQ(presentation.displayAlpha(*prepared("cut")), 1.0);
    // The reverse case: marking is on again, but the set is emptied, so nothing is left to dim.
    VKLConf::markCuttingFiles().set(true);
    VKLDataCenter::shared().updateCuttingFiles({});
    EXPECT_EQ(presentation.displayAlpha(*prepared("cut")), 1.0);
}

TEST_F(VKLEntryPresentationTest, TagColorsGiveOneDotPerColourLastNewFirst)
{
    writeFile(platform::configFolder() + "/tags.json",
              R"({"values": {"FinderTagDict": {"value": {"FinderTags": [
                  {"n": "Work", "l": 6}, {"n": "Urgent", "l": 6}, {"n": "Plain", "l": 0},
                  {"n": "Sea", "l": 4}, {"n": "Odd", "l": 9}]}}}})");
    VKLFileTagManager::shared().reloadTags();
    const auto& colors = VKLFileTagManager::colors();
    // Label 6 is shared by Work and Urgent and gives one dot. Work (6) followed by Sea (4) comes
    // out as 4, 6, the last tag first. Label 0, label 9 and a name missing from the list give no
    // dot.
    const struct {
        QStringList tags;
        QList<QColor> dots;
    } cases[] = {
        {{"Work", "Urgent", "Plain"}, {colors[6]}},
        {{"Work", "Sea"}, {colors[4], colors[6]}},
        {{"Unknown", "Odd", "Plain"}, {}},
        {{}, {}},
    };
    const VKLEntryPresentation presentation;
    for (const auto& c : cases) {
        const auto entry = bare("/x");
        entry->tags = c.tags;
        EXPECT_EQ(presentation.tagColors(*entry), c.dots) << c.tags.join(',').toStdString();
    }
    // Here the tags were never assigned, unlike the empty list in the table.
    EXPECT_TRUE(presentation.tagColors(*bare("/x")).isEmpty());
}

TEST_F(VKLEntryPresentationTest, InfoTextDescribesFoldersArchivesAndImages)
{
    writeFile(path("one-hidden/.secret"));
    writeFile(path("two/a"));
    writeFile(path("two/b"));
    makeDir(path("empty"));
    writeFile(path("bundle.zip"), QByteArray(2500, 'z'));
    writeFile(path("notes.txt"), "text");
    writeFile(path("film.mp4"), "not really a film");
    // Width and height differ, so a swapped pair would read 2×3 instead of 3×2.
    QImage pixels(QSize(3, 2), QImage::Format_RGB32);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(path("picture.png")));
    writeFile(path("broken.png"), "no image here");

    // An empty optional means that the entry has no info line, which is different from the text
    // "empty".
    const struct {
        QString name;
        std::optional<QString> info;
    } cases[] = {
        {"one-hidden", "empty"}, // hidden names do not count while hidden files are not shown
        {"two", "2 items"},
        {"empty", "empty"},
        {"bundle.zip", fileSizeText(2500)},
        {"picture.png", QStringLiteral("3\u00d72")},
        {"broken.png", std::nullopt},
        {"notes.txt", std::nullopt},
        {"film.mp4", std::nullopt}, // no reader for films here
    };
    for (const auto& c : cases) {
        const auto entry = prepared(c.name);
        // Counts and media facts are not known before the loader read them: no line yet.
        if (entry->isFolder() || c.name == "picture.png") {
            EXPECT_EQ(VKLEntryPresentation::infoText(*entry), std::nullopt) << c.name.toStdString();
        }
        readFacts({entry});
        EXPECT_EQ(VKLEntryPresentation::infoText(*entry), c.info) << c.name.toStdString();
    }

    const auto picture = prepared("picture.png");
    readFacts({picture});
    EXPECT_EQ(picture->dimensions(), QSizeF(3, 2));
    // With the file gone, a second read can find no dimensions on disk, so what is compared next
    // must be the value the entry already held.
    QFile::remove(path("picture.png"));
    readFacts({picture});
    EXPECT_EQ(picture->dimensions(), QSizeF(3, 2)); // kept once read

    // This entry never passes through the loader: the folderChildren() call is enough to make the
    // count known, and the hidden file is again left out.
    const auto loaded = VKLFileEntry::make(path("one-hidden"), nullptr, true, false, true);
    loaded->folderChildren();
    EXPECT_EQ(VKLEntryPresentation::infoText(*loaded), "empty");
}

} // namespace
