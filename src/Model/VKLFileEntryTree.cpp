// VKLFileEntry: finding entries by path and changing the tree by path.
#include "Core/VKLOpenFileError.h"
#include "Extension/PathString.h"
#include "Platform/Files/FilePath.h"
#include "VKLFileEntry.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// The path is the entry's path or lies below it at a name boundary; exact and case-sensitive.
bool beginsWithEntryPath(const QString& path, const QString& entryPath)
{
    if (!path.startsWith(entryPath))
        return false;
    // The equal-size test comes first, so `at()` is reached only when the path is longer than the
    // entry's. For an entry at /a/b, the path /a/bc passes the prefix test but has "c" at position
    // 4 and is refused. An entry path ending in a slash, such as /, already ends at a boundary.
    return path.size() == entryPath.size() || entryPath.endsWith(u'/') ||
           path.at(entryPath.size()) == u'/';
}

platform::AlertMessage loadFailure(const platform::FileError& error)
{
    platform::AlertMessage alert;
    alert.style = platform::AlertStyle::Informational;
    alert.text = openFileErrorMessage(VKLOpenFileError{error.errnoValue(), error.description()});
    alert.buttonTitle = QCoreApplication::translate("VKLFileEntry", "OK");
    return alert;
}

} // namespace

QString VKLFileEntry::parentFolderOf(const QString& path)
{
    return platform::parentFolder(path);
}

VKLFileEntryPtr VKLFileEntry::childForPath(const QString& path) const
{
    // The map is keyed by name alone, so without this test /x/note would find the child /y/note of
    // a folder at /y. Entries that do not reload by listing skip it, because their children need
    // not share this entry's path as parent folder.
    if (reloadsByListing() && parentFolderOf(path) != this->path())
        return nullptr;
    return m_childmap.value(lastPathComponent(path, u'/'));
}

std::vector<VKLFileEntryPtr> VKLFileEntry::childrenForPaths(const QStringList& paths)
{
    std::vector<VKLFileEntryPtr> found;
    for (const QString& path : paths) {
        // Paths without a child are dropped, so the result can be shorter than `paths` and its
        // positions do not match.
        if (VKLFileEntryPtr child = childForPath(path))
            found.push_back(std::move(child));
    }
    return found;
}

VKLFileEntryPtr VKLFileEntry::findEntryForPath(const QString& path)
{
    return descendantForPath(path);
}

// Searches only what is already in the child maps and loads nothing, so null can also mean that a
// folder on the way has not been read yet.
VKLFileEntryPtr VKLFileEntry::descendantForPath(const QString& path)
{
    const QString own = this->path();
    if (!beginsWithEntryPath(path, own))
        return nullptr;
    if (matchesPath(path))
        return shared_from_this();
    // With this entry at /a, the path /a/b/c leaves /b/c and gives the names b and c. Skipping
    // empty parts drops the leading slash and makes an entry at / work the same way.
    const QStringList components = path.mid(own.size()).split(u'/', Qt::SkipEmptyParts);
    return descendantForComponents(components, 0);
}

VKLFileEntryPtr VKLFileEntry::descendantForComponents(const QStringList& components,
                                                      qsizetype index)
{
    if (index < 0 || index >= components.size())
        return nullptr;
    VKLFileEntryPtr child = m_childmap.value(components.at(index));
    if (index == components.size() - 1 || !child)
        return child;
    return child->descendantForComponents(components, index + 1);
}

bool VKLFileEntry::containsPath(const QString& path, bool deep) const
{
    if (isInDirectory(path, this->path(), deep))
        return true;
    return link() && link()->containsPath(path, deep);
}

bool VKLFileEntry::liesInFolder(const QString& path, bool deep) const
{
    if (isInDirectory(this->path(), path, deep))
        return true;
    return link() && link()->liesInFolder(path, deep);
}

VKLFileEntryPtr VKLFileEntry::loadChildrenToPath(const QString& path, Failure* failure)
{
    if (matchesPath(path))
        return shared_from_this();
    if (!reloadsByListing()) {
        // A tag's children come from its query, which answers later.
        if (m_children.empty())
            reload();
    } else if (!loadChildren(false)) {
        // A failure that is already set stays, so the caller gets the first one met during the
        // whole descent.
        if (prepareError() && failure && !*failure)
            *failure = loadFailure(*prepareError());
        return nullptr;
    }
    // A copy: a load below may not change this level, but a caller's callback could. The
    // folder that really holds the path goes before a link that leads to it, so the path's
    // own entry is the one loaded, whatever order the folder listed them in.
    std::vector<VKLFileEntryPtr> children = m_children;
    std::stable_partition(children.begin(), children.end(), [&](const VKLFileEntryPtr& child) {
        return isInDirectory(path, child->path(), true);
    });
    for (const VKLFileEntryPtr& child : children) {
        if (child->matchesPath(path))
            return child;
        // `containsPath` also follows links, so a link whose target holds the path is searched
        // too. A null result from one child does not end the search; the next child is tried.
        if (child->containsPath(path, true) && child->isEffectiveFolder()) {
            if (VKLFileEntryPtr found = child->loadChildrenToPath(path, failure))
                return found;
        }
    }
    return nullptr;
}

VKLFileEntryPtr VKLFileEntry::addChildForPath(const QString& path)
{
    std::lock_guard lock(monitor());
    const VKLFileEntryPtr parent = findEntryForPath(parentFolderOf(path));
    // Null tells the caller that nothing was inserted: the parent is not in the tree, is not
    // expanded, or the new entry is hidden while hidden items are not shown.
    if (!parent || !parent->expanded)
        return nullptr;
    VKLFileEntryPtr entry = make(path, parent, false, m_hiddenVisible, true);
    if (entry->isHidden && !m_hiddenVisible)
        return nullptr;
    // The parent can be this entry itself, whose monitor the same thread then takes a second time.
    std::lock_guard parentLock(parent->monitor());
    parent->insertChildren({entry});
    return entry;
}

qsizetype VKLFileEntry::removeDescendants(const QStringList& paths)
{
    std::lock_guard lock(monitor());
    const QSet<QString> gone(paths.begin(), paths.end());
    qsizetype count = 0;
    std::vector<VKLFileEntryPtr> kept;
    kept.reserve(m_children.size());
    for (const VKLFileEntryPtr& child : m_children) {
        if (gone.contains(child->path())) {
            ++count;
            // Only the name's current holder leaves the map: two children may share a name.
            m_childmap.remove(child->name, child.get());
        } else {
            kept.push_back(child);
        }
    }
    // The list, the flag and the revision change only when a direct child went; removals deeper
    // down update the entry that held them.
    if (count > 0) {
        m_children = std::move(kept);
        m_preparedFolderChildren = false;
        ++m_revision;
    }
    // Only the children that stayed are searched, so a removed folder counts once: with /a and
    // /a/b both listed, removing /a gives 1.
    for (const VKLFileEntryPtr& child : m_children)
        count += child->removeDescendants(paths);
    return count;
}

// Leaves only the deepest open folders in `paths`, since each open folder takes its parent's path
// out before adding its own. With /a, /a/b and /a/c open, /a goes in, is replaced by /a/b, and
// /a/c joins it. The root's children are visited even when the root is closed or not browsable.
void VKLFileEntry::collectExpandedPaths(const std::function<bool(const VKLFileEntry&)>& isExpanded,
                                        QSet<QString>& paths, bool isRoot)
{
    if (isBrowsableFolder()) {
        const bool open = isExpanded(*this);
        if (!isRoot && !open)
            return;
        if (open) {
            if (const VKLFileEntryPtr owner = parent())
                paths.remove(owner->path());
            paths.insert(path());
        }
    } else if (!isRoot) {
        return;
    }
    for (const VKLFileEntryPtr& child : m_children)
        child->collectExpandedPaths(isExpanded, paths, false);
}
