/*
 * Computes the keys in slices of the index range, side by side for a big table: textAt must bear
 * calls from several threads, and m_keys, sized beforehand, lets each slice fill its own elements
 * unlocked.
 */
#include "VKLCollationKeyTable.h"

#include "VKLParallelSlices.h"

#include <mutex>

namespace {

constexpr qsizetype kKeysPerThread = 4096;

} // namespace

VKLCollationKeyTable::VKLCollationKeyTable(qsizetype count,
                                           const std::function<QString(qsizetype index)>& textAt)
    : m_keys(size_t(count))
{
    std::mutex blocksLock;
    VKLParallelSlices::run(count, kKeysPerThread, [&](qsizetype begin, qsizetype end) {
        auto block = std::make_unique<platform::CollationKeys>();
        block->reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i)
            block->append(textAt(i));
        // The block is whole now: its keys no longer move.
        for (qsizetype i = begin; i < end; ++i)
            m_keys[size_t(i)] = (*block)[i - begin];
        // Just the block list is shared; moving the pointer leaves the keys in place.
        const std::lock_guard lock(blocksLock);
        m_blocks.push_back(std::move(block));
    });
}
