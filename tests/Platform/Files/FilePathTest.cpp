#include "Platform/Files/FilePath.h"

#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(FilePathTest, PathsSplitAtEverySlashAsTheKernelDoes)
{
    // A combining accent after "/" makes one character on screen, but the kernel still sees a
    // folder "a" holding a name that begins with the accent.
    const QString accented = QStringLiteral("/a/\u0301b");
    const struct {
        QString path;
        QString parent;
        QString name;
    } cases[] = {
        {"/", "/", ""},
        {"", "/", ""},
        {"/Users", "/", "Users"},
        {"/Users/a", "/Users", "a"},
        {"/a/b/", "/a", "b"},
        {"name", "/", "name"},
        {accented, "/a", QStringLiteral("\u0301b")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::parentFolder(c.path), c.parent) << c.path.toStdString();
        EXPECT_EQ(platform::nameOfPath(c.path), c.name) << c.path.toStdString();
    }
}

TEST(FilePathTest, ChildPathsHaveOneSlashAtTheSeam)
{
    EXPECT_EQ(platform::childPath("/", "a"), "/a");
    EXPECT_EQ(platform::childPath("/x", "a"), "/x/a");
    EXPECT_EQ(platform::childPath("/x/", "a"), "/x/a");
}
