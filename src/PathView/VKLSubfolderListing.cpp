#include "VKLSubfolderListing.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLCollationKeyTable.h"
#include "Model/VKLFolderListing.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/ThreadHandOff.h"

#include <QPointer>
#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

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

// Moves the paths and names into rows, leaving both lists empty.
std::vector<VKLPathSegment> takeRows(VKLSubfolderListing& listing)
{
    std::vector<VKLPathSegment> rows;
    rows.reserve(size_t(listing.paths.size()));
    for (qsizetype i = 0; i < listing.paths.size(); ++i)
        rows.push_back(
            {std::move(listing.names[i]), std::move(listing.paths[i]), false, false, nullptr});
    listing.paths.clear();
    listing.names.clear();
    return rows;
}

} // namespace

VKLSubfolderListing VKLSubfolderListing::read(const QString& folder, bool hiddenVisible)
{
    VKLSubfolderListing result;
    result.folder = folder;
    QStringList names;
    try {
        const VKLFolderListing listing(folder, hiddenVisible);
        for (qsizetype i = 0; i < listing.size(); ++i) {
            if (listing.isDirectory(i).value_or(false)) {
                QString name = listing.name(i);
                if (!isPackageName(name))
                    names.append(std::move(name));
            }
        }
    } catch (const platform::FileError& error) {
        result.error = std::make_shared<const platform::FileError>(error);
        return result;
    }
    const VKLCollationKeyTable keys(names.size(), [&](qsizetype i) { return names[i]; });
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return keys.compare(a, b) < 0; });
    // A listed name holds no slash: each path is the folder's prefix and the name, made in
    // one allocation (tens of thousands of them for a big folder).
    const QString base = withoutTrailingSlash(folder);
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    result.paths.reserve(names.size());
    result.names.reserve(names.size());
    for (const qsizetype index : order) {
        const QString& name = names[index];
        QString path;
        path.reserve(prefix.size() + name.size());
        path.append(prefix).append(name);
        result.names.append(name);
        result.paths.append(std::move(path));
    }
    return result;
}

void VKLSubfolderListing::readAsync(const QString& folder, bool hiddenVisible,
                                    const QObject* context,
                                    std::function<void(VKLSubfolderListing)> done, Form form)
{
    QPointer<const QObject> guard(context);
    platform::runOnWorkerPool([folder, hiddenVisible, guard, form, done = std::move(done)] {
        auto result = std::make_shared<VKLSubfolderListing>(read(folder, hiddenVisible));
        if (form == Form::rows)
            result->rows = takeRows(*result);
        platform::runOnMainThread([guard, result, done] {
            if (guard)
                done(std::move(*result));
        });
    });
}
