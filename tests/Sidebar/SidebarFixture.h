/*
 * Gives sidebar tests a set of places that starts from a known state, whatever the machine has
 * mounted or pinned. SetUp() empties the pinned lists and the volumes before the home entries are
 * built; a test then supplies its own volumes and settings and reads the outcome through shown()
 * or entry().
 */
#pragma once

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLVolume.h"
#include "Model/VKLEntryPointManager.h"
#include "Sidebar/VKLSidebarPlaces.h"
#include "Support/TarnixTest.h"

#include <QStringList>
#include <optional>

namespace tarnix::test {

// A sidebar's places over the test's home, with volumes and settings the test chooses.
class SidebarTest : public TarnixTest {
protected:
    using Type = VKLTarnixSidebarEntryType;

    // Builds a volume from its mount root. The name is the last part of the path, so
    // /media/ann/Disk gives Disk; the root itself has no last part and is called System.
    static VKLVolume volume(const QString& root, std::optional<QString> uuid = std::nullopt,
                            bool internal = false, bool readOnly = false, bool ejectable = true)
    {
        return VKLVolume(std::move(uuid),
                         root == QStringLiteral("/") ? QStringLiteral("System")
                                                     : root.section(u'/', -1),
                         root, 0, 0, false, true, true, false, true, false, false,
                         root == QStringLiteral("/"), true, readOnly, internal, ejectable, false);
    }

    static QString mediaRoot(const QString& name)
    {
        // Contains the login name that VKLEntryPointManager reports, so the path follows the
        // account running the tests.
        return QStringLiteral("/media/") + VKLEntryPointManager::loginName() + u'/' + name;
    }

    void SetUp() override
    {
        TarnixTest::SetUp();
        // These settings and volumes are shared beyond the fixture, so they must be emptied before
        // buildHomeEntries() runs.
        VKLConf::pinHomeUrls().set({});
        VKLConf::pinIcloudUrls().set({});
        VKLDataCenter::shared().setFileVolumes({});
        places.buildHomeEntries();
    }

    // The titles of each visible group's entries, "Group: a, b".
    QStringList shown() const
    {
        QStringList lines;
        for (const VKLTarnixSidebarGroup* group : places.groups()) {
            QStringList names;
            for (const auto& entry : group->entries)
                names << entry->name;
            lines << group->name + QStringLiteral(": ") + names.join(QStringLiteral(", "));
        }
        return lines;
    }

    VKLTarnixSidebarEntryPtr entry(Type type, int index) const
    {
        // The index counts within the group of that type, not down the whole sidebar.
        return places.group(type).entries.at(size_t(index));
    }

    QString fileUrl(const QString& path) const { return VKLConf::folderUrlString(path); }

    VKLSidebarPlaces places;
};

} // namespace tarnix::test
