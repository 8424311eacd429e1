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

// Plain ASCII names take a shortcut read several bytes at a time: a byte above 0x7F at any
// place, within those words or in the few bytes after them, still leaves it.
TEST(FileNameTest, AByteAbove127AnywhereIsNotTakenAsAscii)
{
    for (int length : {1, 7, 8, 9, 16, 23}) {
        for (int at = 0; at < length; ++at) {
            SCOPED_TRACE(testing::Message() << "length " << length << ", at " << at);
            QByteArray bytes(length, 'a');
            bytes[at] = '\xff';
            const QString name = decodeFileName(bytes);
            ASSERT_EQ(name.size(), length);
            EXPECT_EQ(name.at(at).unicode(), 0xDCFF);
            EXPECT_EQ(encodeFileName(name), bytes);
        }
    }
}
