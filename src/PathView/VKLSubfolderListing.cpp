#include "VKLSubfolderListing.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLFolderListing.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/Runtime/Collation.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QPointer>
#include <algorithm>
#include <future>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Names a thread takes at least: decoding a name and making its collation key cost a few
// microseconds, so a big folder shares them out.
constexpr qsizetype kNamesPerThread = 4096;

bool isPackageName(const QString& name)
{
    const QStringList& extensions = VKLConf::packageExtensions();
    if (extensions.isEmpty())
        return false;
    const auto extension = lowercasedPathExtension(name);
    return extension && extensions.contains(*extension);
}

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// The subfolders of one contiguous run of the listing, sorted among themselves by name, in
// the form asked for. One thread makes a slice from the names to its sorted rows in one go:
// every step handed from thread to thread is a wait for the scheduler on a busy machine.
struct Slice {
    qsizetype begin = 0;
    platform::CollationKeys keys;
    // The rows' keys in sorted order, with where each name stood in the slice.
    std::vector<std::pair<std::string_view, quint32>> sorted;
    std::vector<VKLPathSegment> rows;
    std::vector<QString> paths;
    std::vector<QString> names;
};

// The subfolders' names among the listing's items begin..end, in listing order.
std::vector<QString> subfolderNames(const VKLFolderListing& listing, qsizetype begin, qsizetype end)
{
    std::vector<QString> names;
    names.reserve(size_t(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        if (!listing.isDirectory(i).value_or(false))
            continue;
        QString name = listing.name(i);
        if (!isPackageName(name))
            names.push_back(std::move(name));
    }
    return names;
}

// Sorts the slice's names by key (stable, so equal keys keep the listing's order) and makes
// the form's lists from them. A listed name holds no slash, so each path is the folder's
// prefix and the name.
void makeSlice(Slice& slice, std::vector<QString> names, const QString& prefix,
               VKLSubfolderListing::Form form)
{
    using Form = VKLSubfolderListing::Form;
    const auto count = qsizetype(names.size());
    slice.keys.reserve(count);
    for (const QString& name : names)
        slice.keys.append(name);
    // Equal keys go by their place in the listing: one total order, so the plain sort gives
    // what a stable one would.
    std::vector<std::pair<std::string_view, quint32>>& sorted = slice.sorted;
    sorted.resize(names.size());
    for (qsizetype i = 0; i < count; ++i)
        sorted[size_t(i)] = {slice.keys[i], quint32(i)};
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        const int order = platform::compareCollationKeys(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    if (form == Form::rows)
        slice.rows.resize(sorted.size());
    else
        slice.paths.reserve(sorted.size());
    if (form == Form::pathsAndNames)
        slice.names.reserve(sorted.size());
    for (size_t row = 0; row < sorted.size(); ++row) {
        QString& name = names[sorted[row].second];
        QString path;
        path.reserve(prefix.size() + name.size());
        path.append(prefix).append(name);
        if (form == Form::rows) {
            slice.rows[row].path = std::move(path);
            slice.rows[row].name = std::move(name);
            continue;
        }
        slice.paths.push_back(std::move(path));
        if (form == Form::pathsAndNames)
            slice.names.push_back(std::move(name));
    }
}

// Each thread's sorted slice of the listing, in listing order.
std::vector<std::unique_ptr<Slice>>
sortedSlices(const VKLFolderListing& listing, const QString& prefix, VKLSubfolderListing::Form form)
{
    std::vector<std::unique_ptr<Slice>> slices;
    std::mutex slicesLock;
    VKLParallelSlices::run(listing.size(), kNamesPerThread, [&](qsizetype begin, qsizetype end) {
        auto slice = std::make_unique<Slice>();
        slice->begin = begin;
        makeSlice(*slice, subfolderNames(listing, begin, end), prefix, form);
        const std::lock_guard lock(slicesLock);
        slices.push_back(std::move(slice));
    });
    std::sort(slices.begin(), slices.end(),
              [](const auto& a, const auto& b) { return a->begin < b->begin; });
    return slices;
}

// Sizes the lists the form fills: first one empty entry per item of the folder (at most that
// many are subfolders), then as many as the subfolders.
void resizeStorage(VKLSubfolderListing& result, qsizetype count, VKLSubfolderListing::Form form)
{
    using Form = VKLSubfolderListing::Form;
    if (form == Form::rows) {
        result.rows.resize(size_t(count));
        return;
    }
    result.paths.resize(count);
    if (form == Form::pathsAndNames)
        result.names.resize(count);
}

// Moves row `row` of the slice to the result's entry `at`.
void take(VKLSubfolderListing& result, qsizetype at, Slice& slice, size_t row,
          VKLSubfolderListing::Form form)
{
    using Form = VKLSubfolderListing::Form;
    if (form == Form::rows) {
        result.rows[size_t(at)] = std::move(slice.rows[row]);
        return;
    }
    result.paths[at] = std::move(slice.paths[row]);
    if (form == Form::pathsAndNames)
        result.names[at] = std::move(slice.names[row]);
}

// Merges the sorted slices into the result's sized lists, answering the rows filled. On equal
// keys the earlier slice goes first, so the whole stays in the order of one stable sort over
// the listing.
qsizetype merge(VKLSubfolderListing& result, std::vector<std::unique_ptr<Slice>>& slices,
                VKLSubfolderListing::Form form)
{
    // The slices' next rows, the first in order on top: (slice, row).
    using Head = std::pair<size_t, size_t>;
    const auto after = [&](const Head& a, const Head& b) {
        const int order = platform::compareCollationKeys(slices[a.first]->sorted[a.second].first,
                                                         slices[b.first]->sorted[b.second].first);
        return order != 0 ? order > 0 : a.first > b.first;
    };
    std::vector<Head> heads;
    for (size_t i = 0; i < slices.size(); ++i) {
        if (!slices[i]->sorted.empty())
            heads.emplace_back(i, 0);
    }
    std::make_heap(heads.begin(), heads.end(), after);
    qsizetype filled = 0;
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), after);
        Head& next = heads.back();
        Slice& slice = *slices[next.first];
        take(result, filled++, slice, next.second, form);
        if (++next.second < slice.sorted.size())
            std::push_heap(heads.begin(), heads.end(), after);
        else
            heads.pop_back();
    }
    return filled;
}

// Sorts the listing's subfolders into the result while its lists are sized on a thread of
// their own: for a big folder they are megabytes of fresh memory.
void sortMakingStorage(VKLSubfolderListing& result, const VKLFolderListing& listing,
                       const QString& prefix, VKLSubfolderListing::Form form,
                       std::vector<std::unique_ptr<Slice>>& slices)
{
    const qsizetype count = listing.size();
    std::future<void> storage;
    if (count >= 2 * kNamesPerThread) {
        try {
            storage = std::async(std::launch::async, [&] { resizeStorage(result, count, form); });
        } catch (const std::system_error&) {
            // No thread to spare: they are made below.
        }
    }
    slices = sortedSlices(listing, prefix, form);
    if (slices.size() == 1 && !storage.valid()) {
        Slice& only = *slices.front();
        result.rows = std::move(only.rows);
        result.paths = QStringList(std::make_move_iterator(only.paths.begin()),
                                   std::make_move_iterator(only.paths.end()));
        result.names = QStringList(std::make_move_iterator(only.names.begin()),
                                   std::make_move_iterator(only.names.end()));
        return;
    }
    if (storage.valid())
        storage.get();
    else
        resizeStorage(result, count, form);
    const qsizetype subfolders = merge(result, slices, form);
    resizeStorage(result, subfolders, form);
    // A folder of many files would keep room for all its items as long as the pop-up shows.
    if (count - subfolders > count / 4) {
        result.rows.shrink_to_fit();
        result.paths.squeeze();
        result.names.squeeze();
    }
}

// Reads into `slices`, which the caller frees: they hold the keys and emptied lists of tens of
// thousands of names, and freeing them need not keep the result waiting.
VKLSubfolderListing readInto(const QString& folder, bool hiddenVisible,
                             VKLSubfolderListing::Form form,
                             std::vector<std::unique_ptr<Slice>>& slices)
{
    VKLSubfolderListing result;
    result.folder = folder;
    const QString base = withoutTrailingSlash(folder);
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    try {
        const VKLFolderListing listing(folder, hiddenVisible);
        sortMakingStorage(result, listing, prefix, form, slices);
    } catch (const platform::FileError& error) {
        result.error = std::make_shared<const platform::FileError>(error);
    }
    return result;
}

// The path bar's and the square view's listings, a few at a time.
platform::WorkerPool& listingWorkers()
{
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get([] {
        return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.subfolders"), 2);
    });
}

} // namespace

VKLSubfolderListing VKLSubfolderListing::read(const QString& folder, bool hiddenVisible, Form form)
{
    std::vector<std::unique_ptr<Slice>> slices;
    return readInto(folder, hiddenVisible, form, slices);
}

void VKLSubfolderListing::readAsync(const QString& folder, bool hiddenVisible,
                                    const QObject* context,
                                    std::function<void(VKLSubfolderListing)> done, Form form)
{
    QPointer<const QObject> guard(context);
    listingWorkers().run([folder, hiddenVisible, guard, form, done = std::move(done)] {
        std::vector<std::unique_ptr<Slice>> slices;
        auto result =
            std::make_shared<VKLSubfolderListing>(readInto(folder, hiddenVisible, form, slices));
        platform::runOnMainThread([guard, result, done] {
            if (guard)
                done(std::move(*result));
        });
    });
}
