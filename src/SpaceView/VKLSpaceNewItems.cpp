/*
 * Makes new folders and files on disk for a content view and brings them into its tree. Every
 * command first turns down targets it cannot use, then creates the item, and only after that
 * touches the view. A single folder or file is recorded for undo right after creation and shown
 * once its parent's children are loaded. The folder made around selected items takes another way:
 * its path and the items go to the view's file operations, and nothing is recorded here.
 */
#include "VKLSpaceNewItems.h"

#include "Core/FileManagerNotify.h"
#include "Core/FreeNames.h"
#include "Core/PathSelection.h"
#include "Core/VKLOpenFileError.h"
#include "Extension/PathString.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileSystem.h"
#include "SpaceView/VKLSpaceAlerts.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceFileOperations.h"

#include <QCoreApplication>

namespace {

const char* const kContext = "VKLSpaceNewItems";
// Names taken one after another by someone else while we create: give up after so many.
constexpr int kCreateAttempts = 100;

// Must run after the item exists, because a file's stamp is read from disk at `path`. Folders get
// no stamp. `source` is the template name for a file and empty for a folder.
void recordCreation(VKLFileOperation action, const QString& source, const QString& path)
{
    VKLFileOperationRecord record(source, path);
    if (action == VKLFileOperation::create_file)
        record.stamp = VKLFileStamp::of(path);
    VKLFileOperationRecorder::shared().record(
        std::make_shared<VKLFileOperationRecordGroup>(action, std::vector{record}));
}

} // namespace

// The shared maker is asked for once, here, and may itself be empty, which is why newFile() tests
// the member again.
VKLSpaceNewItems::VKLSpaceNewItems(VKLSpaceContent& content,
                                   VKLFileOperationGroupActions::NewFileMaker newFileMaker)
    : m_content(content)
    , m_newFileMaker(newFileMaker ? std::move(newFileMaker)
                                  : VKLFileOperationUndoRedo::shared().newFileMaker())
{}

std::optional<QString> VKLSpaceNewItems::createFreshFolder(const QString& proposed)
{
    // The name is only free at this moment; the exclusive creation below decides whether it still
    // is.
    QString path = uniqueName(proposed);
    for (int attempt = 1;; ++attempt) {
        try {
            // Exclusively: a folder someone made under this name since it was free is theirs.
            createDirectoryAndNotify(platform::FileSystem::shared(), path, false, std::nullopt);
            return path;
        } catch (const platform::FileError& error) {
            // Only a taken name is worth another try; any other error ends the loop at once. When
            // the 100th attempt also finds its name taken, that error is the one shown.
            if (error.code() != platform::FileErrorCode::alreadyExists ||
                attempt == kCreateAttempts) {
                VKLSpaceAlerts::showFailure(throwOpenFileError(std::current_exception()));
                return std::nullopt;
            }
            // Continues from the name just lost, not from the proposed one.
            path = uniqueName(path);
        }
    }
}

void VKLSpaceNewItems::showNewItem(const QString& path, const VKLFileEntryPtr& folder)
{
    // The callback captures the content, not this object, so it does not depend on this object
    // still existing when the children are loaded. The content itself must outlive the callback.
    VKLSpaceContent& content = m_content;
    content.loadChildrenThen(folder, [&content, path, folder](bool loaded) {
        // Unreadable: its change notification still brings the item into the views.
        if (loaded)
            VKLSpaceFileOperations::of(content)->ensureEntry(path, folder, {});
    });
}

void VKLSpaceNewItems::newFolder(const VKLFileEntryPtr& target)
{
    if (!target || isGatheredPlacePath(target->path()))
        return;
    const QString untitled = QCoreApplication::translate(kContext, "untitled folder");
    const auto path = createFreshFolder(appendingPathComponent(target->path(), untitled));
    if (!path)
        return;
    // Recorded before the view is updated, so the undo step exists even if the folder's children
    // cannot be loaded.
    recordCreation(VKLFileOperation::create_folder, QString(), *path);
    showNewItem(*path, target);
}

void VKLSpaceNewItems::newFile(const QString& templateName, const VKLFileEntryPtr& target)
{
    if (!target || isGatheredPlacePath(target->path()) || !m_newFileMaker)
        return;
    // The maker picks the final path; without one the command ends with no undo step.
    const auto path = m_newFileMaker(templateName, target->path());
    if (!path)
        return;
    recordCreation(VKLFileOperation::create_file, templateName, *path);
    showNewItem(*path, target);
}

void VKLSpaceNewItems::newFolderWithItems(const std::vector<VKLFileEntryPtr>& entries)
{
    const VKLFileEntryPtr root = m_content.root();
    if (entries.empty() || !root || isGatheredPlacePath(root->path()))
        return;
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries) {
        // The shown folder cannot move into a folder inside itself: it would only leave an
        // empty folder behind.
        if (root->matchesPath(entry->path()))
            return;
        paths.append(entry->path());
    }
    // Checked before anything is created, so a refusal leaves no empty folder on disk.
    if (const auto message =
            checkEntriesAvailable(QList<VKLFileEntryPtr>(entries.begin(), entries.end()))) {
        VKLSpaceAlerts::showBusy(*message);
        return;
    }
    QString common = commonParentPath(paths);
    // Drops a trailing slash for the lookup in the tree: "/a/b/" becomes "/a/b", while "/" alone
    // is kept.
    if (common.size() > 1 && common.endsWith(QLatin1Char('/')))
        common.chop(1);
    // A common folder that the shown tree does not hold gives null, and the new folder then goes
    // into the root.
    VKLFileEntryPtr parent = root->descendantForPath(common);
    if (!parent)
        parent = root;
    const QString name = QCoreApplication::translate(kContext, "New Folder With Items");
    const auto path = createFreshFolder(appendingPathComponent(parent->path(), name));
    if (!path)
        return;
    VKLSpaceContent& content = m_content;
    content.loadChildrenThen(parent, [&content, root, parent, path = *path, paths](bool loaded) {
        // The view may have gone to another root while the children were loading; the items are
        // then not moved.
        if (!loaded || content.root() != root)
            return;
        // The root is already on show, so only a deeper parent has to be revealed first.
        if (!isSamePath(parent->path(), root->path()) && !content.reveal(parent))
            return;
        VKLSpaceFileOperations::of(content)->moveItemsIntoNewFolder(path, paths);
    });
}
