#include "VKLEntryFactsLoader.h"

#include "Extension/PathString.h"
#include "Platform/Desktop/ContentType.h"
#include "Platform/Runtime/MainThread.h"
#include "VKLEntryChangeListener.h"
#include "VKLEntryChildrenUpdate.h"
#include "VKLEntryMediaFacts.h"
#include "VKLEntrySorter.h"
#include "VKLEntryType.h"
#include "VKLFileAttributeReader.h"
#include "VKLFileEntry.h"
#include "VKLFolderListing.h"

#include <QElapsedTimer>
#include <QHash>
#include <unordered_set>

// What the worker needs to read for one entry, taken on the main thread.
struct VKLEntryFactsLoader::Job {
    std::weak_ptr<VKLFileEntry> entry;
    QString path; // the file the facts come from: a copy's source, a link's target, itself
    QString name; // the entry's own, which the type goes by first
    QMimeType type;
    std::optional<timespec> modified; // when the first bytes are read: the file they are of
    bool media = false;
    bool mediaKnown = false;
    bool count = false;
    bool hiddenVisible = false; // what the count counts
    quint32 revision = 0;       // the entry's when asked: a count of a folder changed since is old
    bool contentType = false;
    QString tagsPath; // the entry's own path when its tags are pending, else empty
};

struct VKLEntryFactsLoader::Found {
    std::weak_ptr<VKLFileEntry> entry;
    bool media = false;
    std::optional<QSizeF> dimensions;
    std::optional<double> duration;
    std::optional<qsizetype> count;
    quint32 revision = 0;
    std::optional<QMimeType> type;
    std::optional<timespec> modified;
    bool tagsRead = false;
    std::optional<QStringList> tags; // none when they could not be read
};

namespace {

bool wantsMedia(const VKLFileEntry& entry, const QMimeType& type)
{
    return !entry.mediaFactsKnown() &&
           (VKLEntryType::isImage(type) || VKLEntryType::isAudiovisual(type));
}

// A folder's count serves its information line, which shows the loaded children instead once
// they are known, and nothing while a copy produces it.
bool wantsCount(const VKLFileEntry& entry)
{
    return !entry.sourcePath() && !entry.itemCount() && !entry.preparedFolderChildren() &&
           entry.isBrowsableFolder();
}

QString factsPathOf(const VKLFileEntry& entry)
{
    if (const auto& source = entry.sourcePath())
        return *source;
    return entry.link() ? entry.link()->path() : entry.path();
}

bool sortsByMedia(const VKLFileEntry& folder)
{
    return folder.sortColumn == VKLSpaceViewColumnId::dimensions ||
           folder.sortColumn == VKLSpaceViewColumnId::duration;
}

bool sameTime(const std::optional<timespec>& a, const std::optional<timespec>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->tv_sec == b->tv_sec && a->tv_nsec == b->tv_nsec;
}

} // namespace

VKLEntryFactsLoader::VKLEntryFactsLoader(QObject* parent)
    : QObject(parent)
    , m_queue(QStringLiteral("tarnix.entry.facts"))
{}

VKLEntryFactsLoader::~VKLEntryFactsLoader()
{
    m_cancelled = true;
}

bool VKLEntryFactsLoader::needsFacts(const VKLFileEntry& entry)
{
    return wantsMedia(entry, entry.mimeType()) || wantsCount(entry) || entry.wantsContentType() ||
           entry.tags.isPending();
}

void VKLEntryFactsLoader::cancelPending()
{
    ++m_generation;
}

void VKLEntryFactsLoader::request(const std::vector<std::shared_ptr<VKLFileEntry>>& entries,
                                  std::weak_ptr<VKLEntryChangeListener> listener,
                                  std::function<void()> done)
{
    std::vector<Job> jobs;
    for (const auto& entry : entries) {
        if (!needsFacts(*entry))
            continue;
        const QMimeType type = entry->mimeType();
        jobs.push_back({entry, factsPathOf(*entry), entry->name, type, entry->loadedModifiedTime(),
                        wantsMedia(*entry, type), entry->mediaFactsKnown(), wantsCount(*entry),
                        entry->hiddenVisible(), entry->revision(), entry->wantsContentType(),
                        entry->tags.isPending() ? entry->path() : QString()});
    }
    const quint64 generation = m_generation;
    const auto budget = m_budget;
    m_queue.async([this, jobs = std::move(jobs), generation, budget, listener, done] {
        const auto current = [&] { return !m_cancelled && m_generation == generation; };
        std::vector<Found> batch;
        QElapsedTimer clock;
        clock.start();
        const auto deliver = [&](bool last) {
            platform::runOnMainThread(
                this, [this, batch = std::move(batch), listener, last, done, generation] {
                    // Dropped while the answer was on its way: still no answer.
                    if (m_generation != generation)
                        return;
                    apply(batch, listener.lock().get());
                    if (last && done)
                        done();
                });
            batch = {};
            clock.restart();
        };
        for (const Job& job : jobs) {
            // A dropped request ends without an answer.
            if (!current())
                return;
            Found found;
            found.entry = job.entry;
            found.media = job.media;
            found.revision = job.revision;
            QMimeType type = job.type;
            if (job.contentType) {
                type = platform::ContentType::ofFile(job.path, iCloudPlaceholderRealName(job.name));
                found.type = type;
                found.modified = job.modified;
                found.media = job.media || (!job.mediaKnown && (VKLEntryType::isImage(type) ||
                                                                VKLEntryType::isAudiovisual(type)));
            }
            if (found.media) {
                found.dimensions = VKLEntryMediaFacts::readDimensions(job.path, type);
                found.duration = VKLEntryMediaFacts::readDuration(job.path, type);
            }
            // A folder that cannot be read is not an empty one.
            if (job.count)
                found.count =
                    VKLFolderListing::countItems(job.path, job.hiddenVisible).value_or(-1);
            if (!job.tagsPath.isEmpty()) {
                found.tagsRead = true;
                found.tags = VKLFileAttributeReader::readTags(job.tagsPath);
            }
            batch.push_back(std::move(found));
            if (clock.elapsed() >= budget.count())
                deliver(false);
        }
        if (current())
            deliver(true);
    });
}

void VKLEntryFactsLoader::apply(const std::vector<Found>& found, VKLEntryChangeListener* listener)
{
    QHash<VKLFileEntry*, std::unordered_set<const VKLFileEntry*>> changed;
    QHash<VKLFileEntry*, std::shared_ptr<VKLFileEntry>> parents;
    bool mediaChanged = false;
    bool typeChanged = false;
    for (const Found& result : found) {
        const auto entry = result.entry.lock();
        if (!entry)
            continue;
        // Bytes of a file that changed since, or of another name's type, are not kept.
        if (result.type && entry->wantsContentType() &&
            sameTime(result.modified, entry->loadedModifiedTime())) {
            entry->setContentType(*result.type);
            typeChanged = true;
        }
        if (result.media && !entry->mediaFactsKnown()) {
            entry->setMediaFacts(result.dimensions, result.duration);
            mediaChanged = true;
        }
        if (result.count && result.revision == entry->revision())
            entry->setItemCount(*result.count);
        // Tags set since (by our own tag editor, or a change read anew) are newer.
        if (result.tagsRead && entry->tags.isPending())
            entry->tags = result.tags;
        if (const auto parent = entry->parent()) {
            changed[parent.get()].insert(entry.get());
            parents.insert(parent.get(), parent);
        }
    }
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        VKLFileEntry& parent = *it.key();
        if ((mediaChanged && sortsByMedia(parent)) ||
            (typeChanged && parent.sortColumn == VKLSpaceViewColumnId::kind)) {
            std::vector<std::shared_ptr<VKLFileEntry>> sorted = parent.children();
            VKLEntrySorter::sort(sorted, parent.sortOptions());
            VKLEntryChildrenUpdate::replace(parent, std::move(sorted), listener);
        }
        VKLEntryChildrenUpdate::reportChanged(parent, it.value(), listener);
    }
}
