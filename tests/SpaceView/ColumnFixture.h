#pragma once

#include "Model/VKLFileEntry.h"
#include "Support/TarnixTest.h"

#include <QStringList>
#include <vector>

namespace tarnix::test {

// root/ holding D/ (a.txt, b.txt, E/ with F/ with deep.txt, empty/), f.txt and g.txt, loaded
// down to F.
class ColumnFixture : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        for (const char* file :
             {"root/D/a.txt", "root/D/b.txt", "root/D/E/F/deep.txt", "root/f.txt", "root/g.txt"})
            writeFile(path(file), "x");
        makeDir(path("root/D/empty"));
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        ASSERT_TRUE(root->loadChildrenToPath(path("root/D/E/F/deep.txt")));
        ASSERT_TRUE(entry("D/empty")->loadChildren(false));
    }

    // The loaded entry under root for a relative path.
    VKLFileEntryPtr entry(const QString& relative)
    {
        if (relative.isEmpty())
            return root;
        VKLFileEntryPtr found = root->descendantForPath(path("root/" + relative));
        EXPECT_TRUE(found) << relative.toStdString();
        return found;
    }
    std::vector<VKLFileEntryPtr> entries(const QStringList& relatives)
    {
        std::vector<VKLFileEntryPtr> list;
        for (const QString& relative : relatives)
            list.push_back(entry(relative));
        return list;
    }
    // Paths relative to root ("" for root itself).
    QStringList names(const std::vector<VKLFileEntryPtr>& list) const
    {
        QStringList result;
        const QString prefix = path("root");
        for (const VKLFileEntryPtr& item : list)
            result << (item ? item->path().mid(prefix.size() + 1) : QStringLiteral("<none>"));
        return result;
    }

    VKLFileEntryPtr root;
};

} // namespace tarnix::test
