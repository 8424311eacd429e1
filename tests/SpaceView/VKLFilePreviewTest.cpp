/*
 * Checks the facts shown beside a file preview and the loader that makes the preview itself. The
 * facts are worked out from an entry, an optional pixel size and a given time, so the first tests
 * need little or no disk content. The loader picks image, text or icon from real files, either
 * directly through make or through load, which answers later by a callback and drops answers that
 * a newer request has overtaken.
 */
#include "Model/EntryTestSupport.h"
#include "Services/Painting/VKLDateText.h"
#include "SpaceView/VKLFilePreviewFacts.h"
#include "SpaceView/VKLFilePreviewLoader.h"
#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QSignalSpy>
#include <limits>

namespace {

using Facts = VKLFilePreviewFacts;

class VKLFilePreviewTest : public tarnix::test::TarnixTest {
protected:
    // Makes an entry from given attributes without a file on disk. A missing date stays missing
    // instead of becoming zero, which would be a real date in 1970.
    VKLFileEntryPtr entryWith(std::optional<QDateTime> created, std::optional<QDateTime> modified)
    {
        VKLFileAttributes attributes;
        attributes.exists = true;
        attributes.size = 2048;
        const auto msecsOf = [](const std::optional<QDateTime>& date) {
            return date ? std::optional(date->toMSecsSinceEpoch()) : std::nullopt;
        };
        attributes.birthMsecs = msecsOf(created);
        attributes.modificationMsecs = msecsOf(modified);
        return VKLFileEntry::makeRead(path("photo.png"), "photo.png", false, {}, attributes);
    }
    static QStringList keys(const Facts& facts)
    {
        QStringList keys;
        for (const auto& row : facts.rows)
            keys << row.first;
        return keys;
    }

    // A fixed time, passed to Facts::of and to the expected text alike, keeps the date texts
    // independent of the day the tests run.
    const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    const QDateTime day = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
};

TEST_F(VKLFilePreviewTest, DateAndDimensionRowsInTheirOrder)
{
    struct Case {
        std::optional<QDateTime> created, modified;
        bool dimensions;
        QStringList keys;
    };
    // The first case is the odd one: with only a creation date there is still a Modified row. The
    // reverse does not hold, as a modification date alone gives no Created row.
    const QList<Case> cases = {
        {day, std::nullopt, false, {"Created", "Modified"}},
        {std::nullopt, day, false, {"Modified"}},
        {day, day, true, {"Created", "Modified", "Dimensions"}},
        {std::nullopt, std::nullopt, true, {"Dimensions"}},
        {std::nullopt, std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        const VKLFileEntryPtr entry = entryWith(c.created, c.modified);
        if (c.dimensions)
            entry->setMediaFacts(QSizeF(1920, 1080), std::nullopt);
        const Facts facts = Facts::of(*entry, std::nullopt, now);
        EXPECT_EQ(keys(facts), c.keys);
        // Row 1 is Modified, and it shows the creation date in place of the missing one.
        if (c.created && !c.modified) {
            EXPECT_EQ(facts.rows.at(1).second, VKLDateText::text(day, 0, now));
        }
        // Dimensions come last, after the date rows that are present.
        if (c.dimensions) {
            EXPECT_EQ(facts.rows.back().second, QStringLiteral("1920\u00d71080"));
        }
    }
}

TEST_F(VKLFilePreviewTest, TitleSubtitleAndPreviewedPath)
{
    const VKLFileEntryPtr plain = entryWith(std::nullopt, std::nullopt);
    // The entry has no dimensions of its own here, so the row comes from the size passed in. The
    // 2048 bytes of entryWith read as 2 KB.
    Facts facts = Facts::of(*plain, QSize(640, 480), now);
    EXPECT_EQ(facts.title, "photo.png");
    EXPECT_TRUE(facts.subtitle.endsWith(" - 2 KB")) << facts.subtitle.toStdString();
    EXPECT_EQ(facts.rows.back().second, QStringLiteral("640\u00d7480"));

    // The largest quint64 stands for an unknown size and is shown as "--", not as a number.
    plain->size = std::numeric_limits<quint64>::max();
    EXPECT_TRUE(Facts::of(*plain, std::nullopt, now).subtitle.endsWith(" - --"));

    writeFile(path("target.txt"), "hello");
    ASSERT_TRUE(tarnix::test::makeLink(path("target.txt"), path("alias")));
    const VKLFileEntryPtr alias = VKLFileEntry::make(path("alias"), nullptr, false, false, true);
    alias->prepareExtra();
    facts = Facts::of(*alias, std::nullopt, now);
    // The title keeps the link's own name while the preview path leads to its target.
    EXPECT_EQ(facts.title, "alias");
    EXPECT_EQ(facts.previewPath, path("target.txt"));
}

TEST_F(VKLFilePreviewTest, ImagesTextsAndEverythingElse)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path("wide.png")));
    VKLFilePreview preview = VKLFilePreviewLoader::make(path("wide.png"), QSize(400, 400));
    EXPECT_EQ(preview.kind, VKLFilePreview::Kind::image);
    // The image is fitted into the square with its proportions kept: 1920 shrinks to 400, and 1080
    // * 400 / 1920 = 225. The original size is reported separately.
    EXPECT_EQ(preview.image.size(), QSize(400, 225));
    EXPECT_EQ(preview.originalSize, QSize(1920, 1080));

    writeFile(path("long.txt"), QByteArray(VKLFilePreviewLoader::textLimit + 10, 'a'));
    preview = VKLFilePreviewLoader::make(path("long.txt"), QSize(400, 400));
    EXPECT_EQ(preview.kind, VKLFilePreview::Kind::text);
    // The ten bytes past the limit are cut off, and truncated tells that there was more.
    EXPECT_EQ(preview.text.size(), VKLFilePreviewLoader::textLimit);
    EXPECT_TRUE(preview.truncated);

    // A multi-byte character cut at the limit is left out, not shown as a broken mark.
    writeFile(path("cut.txt"), QByteArray(VKLFilePreviewLoader::textLimit - 1, 'a') + "\xc3\xa9");
    // The last character takes two bytes, so the file is one byte longer than the limit and the
    // cut falls between them. U+FFFD is what a decoder would put for the lone first byte.
    preview = VKLFilePreviewLoader::make(path("cut.txt"), QSize(400, 400));
    EXPECT_FALSE(preview.text.contains(QChar(0xfffd)));

    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    writeFile(path("data.bin"), QByteArray("\x00\x01\x02\x03", 4));
    writeFile(path("zeros.txt"),
              QByteArray("text, then space kept for later") + QByteArray(64, '\0'));
    makeDir(path("folder"));
    // Each of these falls back to an icon: zero bytes rule out text even under a .txt name, and a
    // folder or a missing path is no error.
    for (const char* name : {"data.bin", "zeros.txt", "folder", "missing"})
        EXPECT_EQ(VKLFilePreviewLoader::make(path(name), QSize(400, 400)).kind,
                  VKLFilePreview::Kind::icon)
            << name;
}

TEST_F(VKLFilePreviewTest, AnAnswerForAnEarlierRequestIsDropped)
{
    writeFile(path("first.txt"), "first");
    writeFile(path("second.txt"), "second");
    VKLFilePreviewLoader loader;
    QStringList answers;
    bool done = false;
    // Both requests are made before the event loop runs, so the second one overtakes the first.
    loader.load(path("first.txt"), QSize(100, 100),
                [&](const VKLFilePreview& preview) { answers << preview.text; });
    loader.load(path("second.txt"), QSize(100, 100), [&](const VKLFilePreview& preview) {
        answers << preview.text;
        done = true;
    });
    // The loader answers in the order it was asked: the first answer, had it been given, came
    // before the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(answers, QStringList{"second"});
}

} // namespace
