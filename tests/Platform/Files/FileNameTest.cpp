#include "Platform/Files/FileName.h"

#include <gtest/gtest.h>

using platform::decodeFileName;
using platform::encodeFileName;

TEST(FileNameTest, EveryByteStringSurvivesTheRoundTrip)
{
    const QByteArray cases[] = {
        "plain.txt",
        "caf\xc3\xa9",            // valid two-byte UTF-8
        "\xf0\x9f\x98\x80 smile", // valid four-byte UTF-8
        "bad\xff\xfe",            // bytes that are never UTF-8
        "latin1 caf\xe9",         // a Latin-1 name
        "cut\xe2\x82",            // a sequence cut off at the end
        "over\xc0\xaf",           // an overlong "/"
        "surrogate\xed\xa0\x80",  // an encoded surrogate
        "mixed\xc3\xa9\xff\xf0\x9f\x98\x80",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(encodeFileName(decodeFileName(bytes)), bytes);
    }
}

TEST(FileNameTest, ValidNamesDecodeAsUtf8AndInvalidOnesStayDistinct)
{
    EXPECT_EQ(decodeFileName(QByteArray("caf\xc3\xa9")), QString::fromUtf8("café"));
    EXPECT_NE(decodeFileName(QByteArray("a\xff")), decodeFileName(QByteArray("a\xfe")));
    EXPECT_EQ(encodeFileName(QString::fromUtf8("😀/é")), QByteArray("\xf0\x9f\x98\x80/\xc3\xa9"));
}
