#include "VKLSubfolderListing.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLCollationKeyTable.h"
#include "Model/VKLFolderListing.h"
#include "Model/VKLParallelSlices.h"
#include "Model/VKLParallelSort.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/ThreadHandOff.h"

#include <QPointer>
#include <algorithm>
#include <future>
#include <numeric>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// Names a thread takes at least: decoding a name and making its collation key cost a few
// microseconds, so a big folder shares them out.
constexpr qsizetype kNamesPerThread = 4096;
constexpr size_t kSortSlice = 4096;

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

// One listed item: a subfolder has its name, anything else none.
struct Candidate {
    QString name;
    bool subfolder = false;
};

std::vector<Candidate> candidatesOf(const VKLFolderListing& listing)
{
    std::vector<Candidate> candidates(size_t(listing.size()));
    VKLParallelSlices::run(listing.size(), kNamesPerThread, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            if (!listing.isDirectory(i).value_or(false))
                continue;
            QString name = listing.name(i);
            if (isPackageName(name))
                continue;
            Candidate& candidate = candidates[size_t(i)];
            candidate.subfolder = true;
            candidate.name = std::move(name);
        }
    });
    return candidates;
}

std::vector<qsizetype> subfoldersOf(const std::vector<Candidate>& candidates)
{
    std::vector<qsizetype> order;
    order.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].subfolder)
            order.push_back(qsizetype(i));
    }
    return order;
}

void sortSubfolders(const std::vector<Candidate>& candidates, std::vector<qsizetype>& order)
{
    const VKLCollationKeyTable keys(qsizetype(order.size()), [&](qsizetype i) {
        return candidates[size_t(order[size_t(i)])].name;
    });
    std::vector<qsizetype> positions(order.size());
    std::iota(positions.begin(), positions.end(), 0);
    stableSortIndicesInParallel(
        positions, [&](qsizetype a, qsizetype b) { return keys.compare(a, b) < 0; }, kSortSlice);
    for (qsizetype& position : positions)
        position = order[size_t(position)];
    order = std::move(positions);
}

// Sizes the lists the form fills, one empty entry per folder.
void makeStorage(VKLSubfolderListing& result, qsizetype count, VKLSubfolderListing::Form form)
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

// Sorts the subfolders while the form's lists are sized on a thread of their own: for a big
// folder they are megabytes of fresh memory.
void sortMakingStorage(VKLSubfolderListing& result, const std::vector<Candidate>& candidates,
                       std::vector<qsizetype>& order, VKLSubfolderListing::Form form)
{
    const auto count = qsizetype(order.size());
    std::future<void> storage;
    if (count >= 2 * kNamesPerThread) {
        try {
            storage = std::async(std::launch::async, [&] { makeStorage(result, count, form); });
        } catch (const std::system_error&) {
            // No thread to spare: they are made here.
        }
    }
    if (!storage.valid())
        makeStorage(result, count, form);
    sortSubfolders(candidates, order);
    if (storage.valid())
        storage.get();
}

// Fills the listing's form from the sorted subfolders, side by side: a big folder's tens of
// thousands of paths are as many allocations. A listed name holds no slash, so each path is
// the folder's prefix and the name.
void fill(VKLSubfolderListing& result, std::vector<Candidate>& candidates,
          const std::vector<qsizetype>& order, VKLSubfolderListing::Form form)
{
    using Form = VKLSubfolderListing::Form;
    const QString base = withoutTrailingSlash(result.folder);
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    const auto count = qsizetype(order.size());
    const bool rows = form == Form::rows;
    const bool withNames = form == Form::pathsAndNames;
    QString* paths = rows ? nullptr : result.paths.data();
    QString* names = withNames ? result.names.data() : nullptr;
    VKLPathSegment* segments = result.rows.data();
    VKLParallelSlices::run(count, kNamesPerThread, [&](qsizetype begin, qsizetype end) {
        for (qsizetype row = begin; row < end; ++row) {
            Candidate& candidate = candidates[size_t(order[size_t(row)])];
            QString path;
            path.reserve(prefix.size() + candidate.name.size());
            path.append(prefix).append(candidate.name);
            if (rows) {
                segments[row].path = std::move(path);
                // A copy made here lies next to its path, in row order: the pop-up walks every
                // name to find the widest, and names scattered in reading order make that
                // walk wait on memory.
                segments[row].name = QString(candidate.name.constData(), candidate.name.size());
                continue;
            }
            paths[row] = std::move(path);
            if (withNames)
                names[row] = std::move(candidate.name);
        }
    });
}

// Reads into `candidates`, which the caller frees: their names are tens of thousands of small
// blocks, and freeing them need not keep the result waiting.
VKLSubfolderListing readInto(const QString& folder, bool hiddenVisible,
                             VKLSubfolderListing::Form form, std::vector<Candidate>& candidates)
{
    VKLSubfolderListing result;
    result.folder = folder;
    try {
        candidates = candidatesOf(VKLFolderListing(folder, hiddenVisible));
    } catch (const platform::FileError& error) {
        result.error = std::make_shared<const platform::FileError>(error);
        return result;
    }
    std::vector<qsizetype> order = subfoldersOf(candidates);
    sortMakingStorage(result, candidates, order, form);
    fill(result, candidates, order, form);
    return result;
}

} // namespace

VKLSubfolderListing VKLSubfolderListing::read(const QString& folder, bool hiddenVisible, Form form)
{
    std::vector<Candidate> candidates;
    return readInto(folder, hiddenVisible, form, candidates);
}

void VKLSubfolderListing::readAsync(const QString& folder, bool hiddenVisible,
                                    const QObject* context,
                                    std::function<void(VKLSubfolderListing)> done, Form form)
{
    QPointer<const QObject> guard(context);
    platform::runOnWorkerPool([folder, hiddenVisible, guard, form, done = std::move(done)] {
        std::vector<Candidate> candidates;
        auto result = std::make_shared<VKLSubfolderListing>(
            readInto(folder, hiddenVisible, form, candidates));
        platform::runOnMainThread([guard, result, done] {
            if (guard)
                done(std::move(*result));
        });
    });
}
