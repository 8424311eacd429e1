#include "VKLSubfolderListing.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLFolderListing.h"
#include "Platform/Runtime/Collation.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/ThreadHandOff.h"

#include <QPointer>
#include <algorithm>
#include <numeric>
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
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(platform::localizedStandardSortKey(name));
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    const QString base = withoutTrailingSlash(folder);
    result.paths.reserve(names.size());
    result.names.reserve(names.size());
    for (const qsizetype index : order) {
        result.names.append(names[index]);
        result.paths.append(appendingPathComponent(base, names[index]));
    }
    return result;
}

void VKLSubfolderListing::readAsync(const QString& folder, bool hiddenVisible,
                                    const QObject* context,
                                    std::function<void(VKLSubfolderListing)> done)
{
    QPointer<const QObject> guard(context);
    platform::runOnWorkerPool([folder, hiddenVisible, guard, done = std::move(done)] {
        auto result = std::make_shared<VKLSubfolderListing>(read(folder, hiddenVisible));
        platform::runOnMainThread([guard, result, done] {
            if (guard)
                done(std::move(*result));
        });
    });
}
