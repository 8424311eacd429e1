#include "VKLNodeBatchTurns.h"

#include "Platform/Runtime/MainTurn.h"
#include "SpaceView/VKLNodeTreeApplier.h"

#include <algorithm>

VKLNodeBatchTurns::VKLNodeBatchTurns(QStringList removals, std::vector<VKLNodeReadItem> ensures)
    : m_removals(std::move(removals))
    , m_ensures(std::move(ensures))
{}

bool VKLNodeBatchTurns::isComplete() const
{
    return m_removed == m_removals.size() && m_applied == m_ensures.size();
}

bool VKLNodeBatchTurns::applyTurn(VKLNodeTreeApplier& applier)
{
    platform::MainTurn::open();
    // An empty batch still goes through once: the status bar and folder information follow it.
    do {
        applySlice(applier);
    } while (!isComplete() && !platform::MainTurn::spent());
    return isComplete();
}

void VKLNodeBatchTurns::applySlice(VKLNodeTreeApplier& applier)
{
    // Removals and ensures share a slice, so a batch that fits in one (a move: its source goes,
    // its target comes) changes the view at once, never showing the item in neither place.
    qsizetype room = sliceSize;
    if (m_removed < m_removals.size()) {
        const qsizetype count = std::min(room, m_removals.size() - m_removed);
        applier.remove(std::span<const QString>(m_removals.constData() + m_removed, size_t(count)));
        m_removed += count;
        room -= count;
    }
    if (room == 0 || m_applied == m_ensures.size())
        return;
    const size_t count = std::min(size_t(room), m_ensures.size() - m_applied);
    const std::vector<VKLFileEntryPtr> ensured =
        applier.ensure(std::span<const VKLNodeReadItem>(m_ensures.data() + m_applied, count));
    m_ensured.insert(m_ensured.end(), ensured.begin(), ensured.end());
    m_applied += count;
}
