/*
 * Holds a pane's root, history, hidden switch and waiting selection, and works out which entry a
 * move leads to. The target methods only return an entry; the root changes when one is installed,
 * and prepareRoot then readies it and records it in the history. Installing or releasing a root
 * also advances a counter, by which a slow search on a worker recognises that its answer is out of
 * date.
 */
#include "VKLSpaceNavigator.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLBackgroundAnswers.h"
#include "Model/VKLFileEntryDelegate.h"
#include "Model/VKLGatheredEntry.h"
#include "Model/VKLTagEntry.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/StandardLocations.h"
#include "SpaceView/VKLSpaceSquareRecord.h"

#include <algorithm>

namespace SR = VKLSpaceSquareRecord;

namespace {

// Writes the three settings only; it does not itself ask for the children to be sorted.
void applySort(VKLFileEntry& entry, const VKLSortOptions& sort)
{
    entry.sortColumn = sort.column;
    entry.sortAscend = sort.ascend;
    entry.sortFoldersOnTop = sort.foldersOnTop;
}

void applyHidden(VKLFileEntry& entry, bool visible)
{
    // Leaves the tree untouched when it already matches the switch.
    if (entry.hiddenVisible() == visible)
        return;
    if (visible)
        entry.showHiddenChildren();
    else
        entry.hideHiddenChildren();
}

// Still in the tree under `root` as the same object: every step up finds it among the shown
// children of its parent.
bool shownBelow(const VKLFileEntryPtr& entry, const VKLFileEntryPtr& root)
{
    // For root /a and entry /a/b/c this checks that b still holds c and a still holds b. Objects
    // are compared, not paths, so an entry replaced by a new one of the same name no longer
    // counts. The root itself passes.
    VKLFileEntryPtr step = entry;
    while (step && step != root) {
        const VKLFileEntryPtr parent = step->parent();
        if (!parent || parent->childNamed(step->name) != step)
            return false;
        step = parent;
    }
    return step == root;
}

// Stats up from the path, one folder after another; empty when not even "/" is there.
QString nearestExistingFolder(const QString& path)
{
    if (!path.startsWith(u'/'))
        return {};
    // If /a/b is gone, /a/b/c leads to /a after three stats. A file on the way is passed over like
    // a missing folder. The check above keeps relative paths out, since the loop ends without a
    // match only at "/".
    for (QString folder = path;; folder = platform::parentFolder(folder)) {
        const auto facts = platform::FileSystem::shared().attributesFollowingLinks(folder);
        if (facts && facts->type == platform::ItemType::directory)
            return folder;
        if (folder == u"/")
            return {};
    }
}

} // namespace

bool isTagEntry(const VKLFileEntryPtr& entry)
{
    // Matches VKLGatheredEntry and whatever derives from it; a null entry gives false.
    return dynamic_cast<const VKLGatheredEntry*>(entry.get()) != nullptr;
}

bool VKLSpaceNavigator::setHiddenVisible(bool visible)
{
    // Stored even without a root, because entryAt and the next prepareRoot read it.
    m_hiddenVisible = visible;
    if (!m_root)
        return false;
    applyHidden(*m_root, visible);
    return true;
}

void VKLSpaceNavigator::setRoot(const VKLFileEntryPtr& entry)
{
    ++m_rootChanges;
    // The old root's sort and path must be read before m_root is replaced below; the settings
    // serve only when there was no root.
    const VKLSortOptions current = m_root ? m_root->sortOptions() : VKLSortOptions::fromSettings();
    applySort(*entry,
              m_recentSort.next(m_root ? m_root->path() : QString(), entry->path(), current));
    m_root = entry;
}

void VKLSpaceNavigator::replaceRoot(const VKLFileEntryPtr& entry)
{
    ++m_rootChanges;
    m_root = entry;
}

void VKLSpaceNavigator::releaseRoot()
{
    ++m_rootChanges;
    m_root.reset();
}

void VKLSpaceNavigator::sortRoot(const VKLSortOptions& sort)
{
    // Needs a root; it is dereferenced unchecked.
    applySort(*m_root, sort);
}

void VKLSpaceNavigator::prepareRoot(const std::shared_ptr<VKLFileEntryDelegate>& delegate)
{
    if (!m_root) {
        m_root = entryAt(VKLConf::defaultDirectory().value());
        // There is no earlier root to carry a sort from, so the settings decide.
        applySort(*m_root, VKLSortOptions::fromSettings());
    }
    // A root taken from the history may have been made while the switch stood differently.
    applyHidden(*m_root, m_hiddenVisible);
    m_root->setDelegate(delegate);
    // Restored history entries were made unprepared, and a folder shown before may be gone
    // since: what exists is asked anew on every load (one stat; the listing stays on the
    // worker).
    if (!isTagEntry(m_root))
        m_root->prepare();
    m_history.push(m_root);
}

void VKLSpaceNavigator::keepShown(Entries& entries) const
{
    std::erase_if(entries, [this](const auto& e) { return !shownBelow(e, m_root); });
}

VKLFileEntryPtr VKLSpaceNavigator::entryAt(const QString& path) const
{
    return SR::navigationEntry(path, m_hiddenVisible, false);
}

void VKLSpaceNavigator::findNearestExisting(const QString& path, const QObject* context,
                                            std::function<void(VKLFileEntryPtr)> found)
{
    // Taken on the main thread before the work starts. If it is 4 here and a new root makes the
    // counter 5, the answer is dropped. The worker only stats folders; the counter and entryAt are
    // left to the main thread.
    const quint64 asked = m_rootChanges;
    backgroundAnswerWorkers().run([this, path, context, asked, found = std::move(found)] {
        QString folder = nearestExistingFolder(path);
        // The navigator lives as long as its pane, the context.
        platform::runOnMainThread(context, [this, folder = std::move(folder), asked, found] {
            if (asked == m_rootChanges)
                found(folder.isEmpty() ? nullptr : entryAt(folder));
        });
    });
}

VKLFileEntryPtr VKLSpaceNavigator::back()
{
    return m_history.back();
}

VKLFileEntryPtr VKLSpaceNavigator::forward()
{
    return m_history.forward();
}

bool VKLSpaceNavigator::canGoUp() const
{
    return m_root && !isTagEntry(m_root) && m_root->isNotRoot();
}

std::optional<VKLSpaceNavigator::UpStep> VKLSpaceNavigator::upStep() const
{
    if (!m_root || !m_root->isNotRoot())
        return std::nullopt;
    // For a root that is a link, up means above its target: a link to /b/c leads to /b, with /b/c
    // as the path left.
    const QString left = m_root->link() ? m_root->link()->path() : m_root->path();
    return UpStep{entryAt(SR::enclosingFolder(left)), left};
}

VKLFileEntryPtr VKLSpaceNavigator::typedTarget(const QString& typed) const
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        text = VKLConf::defaultDirectory().value();
    QString path = expandingTildeInPath(text);
    // "Docs/", as a completion or a shell writes a folder, is the folder itself.
    while (path.size() > 1 && path.startsWith(u'/') && path.endsWith(u'/'))
        path.chop(1);
    // Compared after the tilde and trailing slashes are resolved, so typing /a/b/ while /a/b is
    // shown also counts as staying.
    if (m_root && m_root->path() == path)
        return nullptr;
    VKLFileEntryPtr entry = entryAt(path);
    // Only an existing non-folder is swapped for its folder. A missing path is returned as it is,
    // so the caller can tell that it was not found.
    if (!isTagEntry(entry) && entry->isExists && !entry->isEffectiveFolder())
        entry = entryAt(SR::enclosingFolder(path));
    return entry;
}

VKLFileEntryPtr VKLSpaceNavigator::dropTarget(const QList<QUrl>& urls) const
{
    // Later URLs are ignored, as are those before it that are not local files.
    const auto it =
        std::find_if(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
    if (it == urls.end())
        return nullptr;
    const QString path = platform::pathFromFileUrl(*it);
    VKLFileEntryPtr entry = entryAt(path);
    // Existence is not asked here, unlike for a typed path: whatever is not an effective folder
    // gives way to the one enclosing it.
    if (!entry->isEffectiveFolder())
        entry = entryAt(SR::enclosingFolder(path));
    return entry;
}

VKLFileEntryPtr VKLSpaceNavigator::revealTarget(const QStringList& paths) const
{
    if (paths.isEmpty())
        return nullptr;
    // Only the first path decides, and a path that is itself a folder still leads to the folder
    // around it.
    return entryAt(SR::enclosingFolder(paths.front()));
}

VKLFileEntryPtr VKLSpaceNavigator::originalTarget(const QString& path) const
{
    // A root shown through a link has two paths. With a link to /b/c as root, an original at
    // /b/c/d is recognised only by the second test.
    const bool inRoot =
        m_root && (isInDirectory(path, m_root->path(), false) ||
                   (m_root->link() && isInDirectory(path, m_root->link()->path(), false)));
    return inRoot ? nullptr : entryAt(SR::enclosingFolder(path));
}

QString VKLSpaceNavigator::chooserStart() const
{
    return !m_root          ? platform::realHomeDirectory()
           : m_root->link() ? m_root->link()->path()
                            : m_root->path();
}

// The root's children come in on a worker; the selection waits for them (and for the view's
// own emptying of the selection after a new root), and only for the root it was meant for.
void VKLSpaceNavigator::selectWhenLoaded(const QStringList& paths)
{
    // Replaces a selection still waiting.
    m_pendingSelection = {m_root, paths};
}

std::optional<VKLSpaceNavigator::Entries>
VKLSpaceNavigator::takePendingSelection(const VKLFileEntryPtr& shown, bool listed)
{
    // Copied, not referenced: the member is cleared below while the root and paths are still
    // needed.
    const auto [root, paths] = m_pendingSelection;
    // A mismatch leaves the selection waiting, so calls made too early, before the rows are
    // listed, do not lose it.
    if (!root || root != m_root || shown != root || !listed)
        return std::nullopt;
    m_pendingSelection = {};
    return root->childrenForPaths(paths);
}
