#include "Platform/Files/NamePattern.h"

#include "Platform/Files/FileName.h"

#include <gtest/gtest.h>

using platform::NamePattern;

TEST(NamePatternTest, WildcardsCaseAndDiacritics)
{
    const struct {
        const char* pattern;
        QString name;
        bool matches;
    } cases[] = {
        {"*report*", "Annual Report.pdf", true},
        {"rep*rt", "report", true},
        {"rep*rt", "repairt", true},
        {"rep*rt", "my report", false},
        {"*resume*", QString::fromUtf8("Résumé.pdf"), true},
        {"*RÉSUMÉ*", "resume.txt", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", QString::fromUtf8("aéc"), true}, // one character, however it is written
        {"*", "", true},
        {"*.txt", "notes.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"*[ab]*", "x[ab]y", true}, // brackets are plain characters
        {"*[ab]*", "xay", false},
        {"*[*", "a[b", true},    // a lone bracket is no error
        {"a\\*", "a\\bc", true}, // a backslash escapes nothing
        {"*.c", "ac", false},    // a dot is a dot
    };
    for (const auto& c : cases) {
        const NamePattern pattern(QString::fromUtf8(c.pattern));
        EXPECT_EQ(pattern.matches(c.name), c.matches) << c.pattern << " / " << c.name.toStdString();
        // A walk matches the name's bytes as the file system gives them: the same answer.
        const QByteArray native = platform::encodeFileName(c.name);
        EXPECT_EQ(pattern.matchesNative(native.constData(), size_t(native.size())), c.matches)
            << c.pattern << " / " << c.name.toStdString() << " (bytes)";
    }
}

TEST(NamePatternTest, NamesThatAreNotUtf8StillMatchTheirOwnBytes)
{
    const QString name = platform::decodeFileName(QByteArray("caf\xE9-Notes"));
    EXPECT_TRUE(NamePattern("*notes*").matches(name));
    EXPECT_TRUE(NamePattern("caf?-*").matches(name));
    EXPECT_FALSE(NamePattern("cafe*").matches(name));
    const QByteArray native("caf\xE9-Notes");
    EXPECT_TRUE(NamePattern("caf?-*").matchesNative(native.constData(), size_t(native.size())));
    EXPECT_FALSE(NamePattern("cafe*").matchesNative(native.constData(), size_t(native.size())));
}
