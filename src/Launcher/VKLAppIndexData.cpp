/*
 * Builds published application records and answers what menus ask of them. make() turns plain data
 * into a shared record, and service() relies on that shared ownership to hand out pointers into
 * it. Questions about file types are settled from the record's own lists first. Only a match leads
 * to a look at the disk, so a removed application drops out without a new scan.
 */
#include "VKLAppIndexData.h"

#include "Platform/Desktop/ApplicationIcon.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Collation.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

bool exists(const QString& path)
{
    // stat follows links, so a dangling link counts as gone, and so does a path that cannot be
    // reached for lack of permission.
    struct stat facts {};
    return ::stat(platform::encodeFileName(path).constData(), &facts) == 0;
}

} // namespace

VKLAppIndexDataPtr VKLAppIndexData::make(VKLAppIndexData data)
{
    auto record = std::make_shared<VKLAppIndexData>(std::move(data));
    // The last point where the record can be written: callers get it as const.
    for (VKLAppIndexServiceItem& service : record->services)
        service.app = record;
    return record;
}

bool VKLAppIndexData::canOpen(const QSet<VKLFileOpenType>& types) const
{
    // The entry file is looked at only when the types match: menus ask every record.
    for (const VKLFileOpenType& type : types) {
        if (!canOpen(type))
            return false;
    }
    // An empty set passes the loop, so the answer is then only whether the entry file exists.
    return exists(path);
}

bool VKLAppIndexData::canOpen(const VKLFileOpenType& type) const
{
    // Either match is enough. A type with neither an extension nor a MIME type opens nothing.
    if (type.ext && exts.contains(*type.ext))
        return true;
    if (!type.uti)
        return false;
    return std::any_of(utis.cbegin(), utis.cend(), [&](const QString& declared) {
        return declaredTypeMatches(declared, *type.uti);
    });
}

std::vector<VKLAppIndexServicePtr>
VKLAppIndexData::servicesFor(const QSet<VKLFileOpenType>& types) const
{
    std::vector<VKLAppIndexServicePtr> result;
    for (qsizetype i = 0; i < qsizetype(services.size()); ++i) {
        if (services[i].canHandle(types))
            result.push_back(service(i));
    }
    // One look at the disk for the whole result, and none when nothing matched.
    if (!result.empty() && !exists(path))
        result.clear();
    return result;
}

VKLAppIndexServicePtr VKLAppIndexData::service(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(services.size()))
        return nullptr;
    // Empty for a record that no shared pointer owns, such as a plain local one not yet given to
    // make().
    const auto self = weak_from_this().lock();
    if (!self)
        return nullptr;
    // Shares the record's ownership but points at the element inside it. The address holds because
    // the list does not change after make().
    return VKLAppIndexServicePtr(self, &services[index]);
}

QIcon VKLAppIndexData::iconImage() const
{
    return platform::applicationIcon(icon.value_or(QString()));
}

bool VKLAppIndexData::sameContent(const VKLAppIndexData& other) const
{
    // Order counts, and lists of different length are unequal.
    const bool sameServices = std::equal(
        services.cbegin(), services.cend(), other.services.cbegin(), other.services.cend(),
        [](const auto& a, const auto& b) { return a.sameContent(b); });
    return sameServices && filename == other.filename && name == other.name &&
           localName == other.localName && identifier == other.identifier &&
           version == other.version && versionShort == other.versionShort && exec == other.exec &&
           icon == other.icon && exts == other.exts && utis == other.utis &&
           categories == other.categories && ubiContainerIds == other.ubiContainerIds &&
           path == other.path && metaModifiedTime == other.metaModifiedTime && shown == other.shown;
}

void sortServiceItemsByName(std::vector<VKLAppIndexServicePtr>& services)
{
    // The comparison dereferences both pointers, so the list must hold no null.
    std::stable_sort(services.begin(), services.end(), [](const auto& a, const auto& b) {
        return platform::localizedStandardCompare(a->title(), b->title()) < 0;
    });
}
