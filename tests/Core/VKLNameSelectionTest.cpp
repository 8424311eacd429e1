/*
 * Checks how much of a name is preselected for editing: the part before a known extension for file
 * names, otherwise the whole text. The function returns a length, which each case turns back into
 * text.
 */
#include "Core/VKLNameSelection.h"

#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(VKLNameSelectionTest, TheBaseNameOfAKnownExtensionElseEverything)
{
    // Only the last extension is left out, and only if a type claims it; a leading or trailing dot
    // starts none.
    const struct {
        QString text;
        bool isFilename;
        QString selected;
    } cases[] = {
        {"report.pdf", true, "report"},
        {"report.pdf", false, "report.pdf"},
        {"Report.PDF", true, "Report"},
        {".bashrc", true, ".bashrc"},
        {"name.", true, "name."},
        {"archive.tar.gz", true, "archive.tar"},
        {"notes.zzqx", true, "notes.zzqx"}, // no type claims it
        {"README", true, "README"},
        {"", true, ""},
        {QStringLiteral("f\u00e9te \U0001F389.txt"), true, QStringLiteral("f\u00e9te \U0001F389")},
        {QStringLiteral("cafe\u0301.txt"), true, QStringLiteral("cafe\u0301")},
        // A dot carrying a combining mark is no separator of its own.
        {QStringLiteral("a.b\u0301.\u0301txt"), true, QStringLiteral("a.b\u0301.\u0301txt")},
    };
    for (const auto& c : cases) {
        const qsizetype length = baseNameSelectionLength(c.text, c.isFilename);
        EXPECT_EQ(c.text.left(length), c.selected) << c.text.toStdString();
    }
}

} // namespace
