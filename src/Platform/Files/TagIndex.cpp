/*
 * Keeps a set of paths in memory and mirrors it to a file in the data folder. The first query or
 * update reads that file, later ones work on the set, and a real change rewrites the file whole.
 * The helpers ending in Locked take no lock themselves: callers hold m_mutex, and load before
 * saving, since saveLocked() dereferences the set unchecked.
 */
#include "TagIndex.h"

#include "FileName.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace platform {

namespace {

SharedInstance<TagIndex> instance;

} // namespace

TagIndex& TagIndex::shared()
{
    return instance.get();
}

QString TagIndex::filePath()
{
    return dataFolder() + QStringLiteral("/tagged_paths");
}

void TagIndex::loadLocked() const
{
    if (m_paths)
        return;
    // Set before the open, so a file that cannot be opened leaves an empty index and is not tried
    // again.
    m_paths.emplace();
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            m_paths->insert(decodeFileName(QByteArray::fromPercentEncoding(line)));
    }
}

void TagIndex::saveLocked() const
{
    QDir().mkpath(dataFolder());
    QStringList sorted(m_paths->begin(), m_paths->end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray text;
    // A newline inside a name becomes %0A, so splitting on newlines when loading stays
    // unambiguous.
    for (const QString& path : sorted)
        text += encodeFileName(path).toPercentEncoding("/") + '\n';
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        qCWarning(lcFiles) << "Could not write the tag index" << filePath();
}

QStringList TagIndex::paths() const
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    return QStringList(m_paths->begin(), m_paths->end());
}

bool TagIndex::contains(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    return m_paths->contains(path);
}

void TagIndex::update(const QString& path, bool tagged)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    if (tagged == m_paths->contains(path))
        return;
    if (tagged)
        m_paths->insert(path);
    else
        m_paths->remove(path);
    saveLocked();
}

void TagIndex::updateAll(const QSet<QString>& tagged, const QSet<QString>& untagged)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    const qsizetype before = m_paths->size();
    // Size alone misses a swap: {a, b} losing a and gaining c still holds two. Must be computed
    // before the set changes.
    const bool adds = !QSet<QString>(tagged).subtract(*m_paths).isEmpty();
    m_paths->subtract(untagged);
    // United last, so a path in both sets stays indexed.
    m_paths->unite(tagged);
    if (adds || m_paths->size() != before)
        saveLocked();
}

} // namespace platform
