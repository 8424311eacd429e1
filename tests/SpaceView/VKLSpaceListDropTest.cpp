#include "SpaceView/VKLSpaceListDrop.h"

#include "Core/VKLDraggingInfo.h"
#include "Model/EntryTestSupport.h"
#include "Platform/FileTestHelpers.h"
#include "Support/TarnixTest.h"

#include <QMimeData>
#include <QUrl>

namespace {

class VKLSpaceListDropTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("root/folder/child/x.txt"), "x");
        writeFile(path("root/file.txt"), "x");
        writeFile(path("elsewhere/in.txt"), "x");
        ASSERT_TRUE(tarnix::test::makeLink(path("root/folder"), path("root/folder link")));
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        folder = root->childNamed("folder");
        ASSERT_TRUE(folder->loadChildren(false));
        link = root->childNamed("folder link");
        link->prepareExtra();
    }

    VKLFileEntryPtr target(const VKLFileEntryPtr& row, const QStringList& dragged,
                           const std::vector<VKLFileEntryPtr>& own = {})
    {
        QList<QUrl> urls;
        for (const QString& p : dragged)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        return VKLSpaceListDrop::target(row, root, own, {&mime, Qt::CopyAction | Qt::MoveAction});
    }

    QMimeData mime;
    VKLFileEntryPtr root;
    VKLFileEntryPtr folder;
    VKLFileEntryPtr link;
};

TEST_F(VKLSpaceListDropTest, FoldersTakeDropsThatDoNotContainThem)
{
    const QString in = path("elsewhere/in.txt");
    EXPECT_EQ(target(folder, {in}), folder);
    EXPECT_EQ(target(nullptr, {in}), root); // between top-level rows: the list's folder
    EXPECT_EQ(target(root->childNamed("file.txt"), {in}), nullptr);
    EXPECT_EQ(target(link, {in}), link); // an alias of a folder takes it

    // Onto itself or into a folder inside it, from this list or from elsewhere.
    const VKLFileEntryPtr child = folder->childNamed("child");
    EXPECT_EQ(target(folder, {path("root/folder")}), nullptr);
    EXPECT_EQ(target(child, {path("root/folder")}), nullptr);
    EXPECT_EQ(target(child, {}, {folder}), nullptr);
    // A drag of this list that has ended leaves nothing behind: the same drop from elsewhere
    // carries only its own URLs.
    EXPECT_EQ(target(child, {in}, {}), child);
}

} // namespace
