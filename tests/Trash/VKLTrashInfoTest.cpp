// The ".trashinfo" records as other programs write them, damaged ones included: each part that
// cannot be read is marked and left out, never guessed.

#include "Platform/Files/FileName.h"
#include "Support/QStringPrinter.h"
#include "Trash/VKLTrashInfo.h"

#include <gtest/gtest.h>

namespace {

// One record and what parsing it must give. A missing path or date means that this part must be
// marked as bad.
struct Case {
    // Names the row in failure messages.
    const char* what;
    QByteArray contents;
    // The folder a relative path starts from. Left out for the home trash, where a relative path
    // cannot be resolved and counts as bad.
    QString topDirectory;
    std::optional<QByteArray> path; // the original path's bytes
    std::optional<QDateTime> date;
};

// Path and date are judged apart: a bad path keeps a good date, and the other way round. Escapes
// are decoded to bytes, so "a%20b%FF" gives "a b" and the byte 0xFF, but "%G1" and "%00" spoil the
// path.
TEST(VKLTrashInfoTest, RecordsAsWrittenAndDamaged)
{
    const QDateTime noon(QDate(2026, 3, 4), QTime(12, 30, 5));
    // The binary row passes its length of 16, because its first byte is a NUL, at which a plain C
    // string would end.
    const Case cases[] = {
        {"plain", "[Trash Info]\nPath=/home/u/a.txt\nDeletionDate=2026-03-04T12:30:05\n", {},
         QByteArray("/home/u/a.txt"), noon},
        {"escaped bytes, not UTF-8",
         "[Trash Info]\nPath=/home/u/a%20b%FF.txt\nDeletionDate=2026-03-04T12:30:05\n", {},
         QByteArray("/home/u/a b\xff.txt"), noon},
        {"relative to its volume",
         "[Trash Info]\nPath=dir/x%C3%A9\nDeletionDate=2026-03-04T12:30:05\n",
         QStringLiteral("/media/u/Stick"), QByteArray("/media/u/Stick/dir/x\xc3\xa9"), noon},
        {"relative in the home trash", "[Trash Info]\nPath=dir/x\nDeletionDate=2026-03-04T12:30:05",
         {}, std::nullopt, noon},
        {"climbing out", "[Trash Info]\nPath=/home/u/../../etc/passwd\nDeletionDate=2026-03-04T12:30:05",
         {}, std::nullopt, noon},
        {"broken escape", "[Trash Info]\nPath=/home/u/a%G1\nDeletionDate=2026-03-04T12:30:05", {},
         std::nullopt, noon},
        {"a NUL inside", "[Trash Info]\nPath=/home/u/a%00b\nDeletionDate=2026-03-04T12:30:05", {},
         std::nullopt, noon},
        {"empty path", "[Trash Info]\nPath=\nDeletionDate=2026-03-04T12:30:05", {}, std::nullopt,
         noon},
        {"bad date", "[Trash Info]\nPath=/home/u/a.txt\nDeletionDate=yesterday\n", {},
         QByteArray("/home/u/a.txt"), std::nullopt},
        {"CRLF lines", "[Trash Info]\r\nPath=/home/u/a.txt\r\nDeletionDate=2026-03-04T12:30:05\r\n",
         {}, QByteArray("/home/u/a.txt"), noon},
        {"keys outside the group", "Path=/home/u/a.txt\nDeletionDate=2026-03-04T12:30:05\n", {},
         std::nullopt, std::nullopt},
        {"first of a repeated key", "[Trash Info]\nPath=/a\nPath=/b\nDeletionDate=2026-03-04T12:30:05\n",
         {}, QByteArray("/a"), noon},
        {"nothing", "", {}, std::nullopt, std::nullopt},
        {"binary junk", QByteArray("\x00\x01\xff[Trash Info\n=", 16), {}, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VKLTrashInfo info = VKLTrashInfo::parse(c.contents, c.topDirectory);
        // Stops here on a mismatch, since the next step dereferences the parsed path.
        ASSERT_EQ(info.originalPath.has_value(), c.path.has_value());
        if (c.path) {
            // Compared as bytes, because a file name need not be valid UTF-8 and must survive the
            // way through QString unchanged.
            EXPECT_EQ(platform::encodeFileName(*info.originalPath), *c.path);
        }
        // A missing part and its flag always go together, even when the record holds nothing at
        // all.
        EXPECT_EQ(info.badPath, !c.path.has_value());
        EXPECT_EQ(info.deletionDate, c.date);
        EXPECT_EQ(info.badDate, !c.date.has_value());
    }
}

} // namespace
