/*
 * Checks small shared helpers that turn values into what the user sees: file sizes into text, hex
 * strings into colors, and open errors into messages, along with removing duplicates from a string
 * list. The helpers are independent of each other, and each test calls them directly without a
 * fixture.
 */
#include "Core/VKLByteFormatter.h"
#include "Core/VKLColors.h"
#include "Core/VKLOpenFileError.h"
#include "Core/VKLStringListUniqued.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(FileSizeText, UnitBoundariesAndTheUnknownMarker)
{
    // Units step by 1000, with no decimals for B and KB, one for MB and two above. The unit is
    // chosen before rounding, hence "1000 KB". Single precision shows at the large end: near a
    // thousand million, values are 64 apart, so 999999999 becomes 1000000000, and 18446744.07 TB
    // loses its fraction because neighbors there are 2 apart.
    const struct {
        quint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999499, "999 KB"},
        {999999, "1000 KB"}, // below the step: stays KB, rounded up
        {1000000, "1.0 MB"},
        {1500000, "1.5 MB"},
        {999900000, "999.9 MB"},
        {1000000000, "1.00 GB"},
        {999999999, "1.00 GB"}, // single precision rounds it up to a whole GB first
        {2500000000, "2.50 GB"},
        {1000000000000, "1.00 TB"},
        {1000000000000000, "1000.00 TB"}, // no larger unit
        {VKLUnknownFileSize - 1, "18446744.00 TB"},
        {VKLUnknownFileSize, "--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileSizeText(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(Uniqued, KeepsFirstOccurrencesInOrderExceptForKeptStrings)
{
    const QStringList list{"sep", "a", "b", "sep", "a", "c", "sep"};
    EXPECT_EQ(uniqued(list), (QStringList{"sep", "a", "b", "c"}));
    // Strings in the second argument are exempt: all three "sep" stay in place, while the second
    // "a" is still dropped.
    EXPECT_EQ(uniqued(list, {"sep"}), (QStringList{"sep", "a", "b", "sep", "c", "sep"}));
    EXPECT_EQ(uniqued({}), QStringList());
}

TEST(ColorFromHex, ReadsRgbFromHexText)
{
    // Digits are read up to the first other character and the low 24 bits are used: "A0F0zz" gives
    // 0xA0F0, so red is 0. Text without a leading digit gives black.
    const struct {
        const char* hex;
        QColor color;
    } cases[] = {
        {"00A0F0", QColor(0, 160, 240)},
        {"#00A0F0", QColor(0, 160, 240)},
        {"b2b9bd", QColor(178, 185, 189)},
        {"0xFF0000", QColor(255, 0, 0)},
        {"FF00A0F0", QColor(0, 160, 240)}, // digits above 24 bits are ignored
        {"A0F0zz", QColor(0, 0xA0, 0xF0)}, // reading stops at the first non-digit
        {"", QColor(0, 0, 0)},
        {"#", QColor(0, 0, 0)},
        {"red", QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const QColor color = colorFromHex(c.hex);
        EXPECT_EQ(color, c.color) << c.hex;
        // Extra leading digits never act as alpha; even "FF00A0F0" and the empty text give an
        // opaque color.
        EXPECT_EQ(color.alpha(), 255) << c.hex;
    }
    EXPECT_EQ(accentBlueColor(), QColor(0, 160, 240));
    EXPECT_EQ(lightSlateGrayColor(), QColor(178, 185, 189));
}

TEST(OpenFileError, AnUnsupportedTypeGetsTheFixedTextWhateverItsDescription)
{
    EXPECT_EQ(openFileErrorMessage({VKLOpenFileError::unsupportedFileType, "Something else"}),
              "Application does not support this type of file.");
    // Any other code passes the description through unchanged.
    EXPECT_EQ(openFileErrorMessage({2, "No such file"}), "No such file");
    EXPECT_EQ(throwOpenFileError(std::make_exception_ptr(
                  VKLOpenFileError{VKLOpenFileError::unsupportedFileType, "x"})),
              "Application does not support this type of file.");
    // A standard exception supplies its what() text.
    EXPECT_EQ(throwOpenFileError(std::make_exception_ptr(std::runtime_error("broken pipe"))),
              "broken pipe");
    // A thrown int carries no text and a null pointer no exception at all, yet the user must still
    // get some message.
    EXPECT_FALSE(throwOpenFileError(std::make_exception_ptr(42)).isEmpty());
    EXPECT_FALSE(throwOpenFileError(nullptr).isEmpty());
}
