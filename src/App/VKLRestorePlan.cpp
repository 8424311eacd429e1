/*
 * Works out what to reopen without opening anything itself. make depends only on its arguments,
 * and fromSavedState feeds it the stored settings and a file check. tabGroupWalk turns a group
 * into ordered steps, and reopenAction picks a response from the state of the windows.
 */
#include "VKLRestorePlan.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"

#include <QFileInfo>

VKLRestorePlan VKLRestorePlan::make(const QStringList& cachedNames,
                                    const QList<QStringList>& cachedTabNames,
                                    const std::function<bool(const QString&)>& exists,
                                    const QStringList& savedNames, const QString& defaultName)
{
    VKLRestorePlan plan;
    for (const QString& name : cachedNames) {
        if (exists(name))
            plan.windows.append(name);
    }
    for (const QStringList& group : cachedTabNames) {
        QStringList kept;
        for (const QString& name : group) {
            if (exists(name))
                kept.append(name);
        }
        if (!kept.isEmpty())
            plan.tabGroups.append(kept);
    }
    // One surviving window or group is enough to leave the fallback unset; it is filled only when
    // nothing stored is left.
    if (!plan.windows.isEmpty() || !plan.tabGroups.isEmpty())
        return plan;
    if (!savedNames.isEmpty()) {
        plan.fallback = savedNames.first();
    } else {
        plan.fallback = defaultName;
        plan.createDefault = true;
    }
    return plan;
}

VKLRestorePlan VKLRestorePlan::fromSavedState()
{
    VKLDataCenter& center = VKLDataCenter::shared();
    return make(
        VKLConf::cachedOpenSpaceNames().value(), VKLConf::cachedOpenSpaceTabNames().value(),
        [&center](const QString& name) { return QFileInfo::exists(center.spacePath(name)); },
        center.spaceNames(), VKLConf::defaultSpaceName());
}

QList<VKLTabGroupStep> tabGroupWalk(const QStringList& names)
{
    // For A, B, C the steps are C alone, B before C, A before B; an empty list gives no steps.
    QList<VKLTabGroupStep> steps;
    std::optional<QString> previous;
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        steps.append({*name, previous});
        previous = *name;
    }
    return steps;
}

VKLReopenAction reopenAction(bool anyWindowCanBecomeMain, bool anyWorkspaceRegistered,
                             bool hasCurrentWindow)
{
    // The order matters: a usable window wins over everything, and the current window counts only
    // if some workspace is registered.
    if (anyWindowCanBecomeMain)
        return VKLReopenAction::Nothing;
    if (!anyWorkspaceRegistered)
        return VKLReopenAction::Restore;
    return hasCurrentWindow ? VKLReopenAction::ShowCurrent : VKLReopenAction::ShowRegistered;
}
