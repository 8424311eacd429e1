#pragma once

#include "Model/VKLEntryChangeListener.h"

// Passes the tree's changes on to a listener that cannot be held by a shared pointer (a
// model): its owner keeps the relay as long as the listener lives, and loads hold it weakly.
class VKLEntryChangeRelay : public VKLEntryChangeListener {
public:
    explicit VKLEntryChangeRelay(VKLEntryChangeListener& target)
        : m_target(target)
    {}
    void childrenAboutToBeRemoved(const VKLFileEntry& p, qsizetype f, qsizetype l) override
    {
        m_target.childrenAboutToBeRemoved(p, f, l);
    }
    void childrenRemoved(const VKLFileEntry& p) override { m_target.childrenRemoved(p); }
    void childrenAboutToBeInserted(const VKLFileEntry& p, qsizetype f, qsizetype l) override
    {
        m_target.childrenAboutToBeInserted(p, f, l);
    }
    void childrenInserted(const VKLFileEntry& p) override { m_target.childrenInserted(p); }
    void childrenAboutToBeMoved(const VKLFileEntry& p, qsizetype f, qsizetype l,
                                qsizetype d) override
    {
        m_target.childrenAboutToBeMoved(p, f, l, d);
    }
    void childrenMoved(const VKLFileEntry& p) override { m_target.childrenMoved(p); }
    void childrenAboutToBeReordered(const VKLFileEntry& p) override
    {
        m_target.childrenAboutToBeReordered(p);
    }
    void childrenReordered(const VKLFileEntry& p) override { m_target.childrenReordered(p); }
    void childrenChanged(const VKLFileEntry& p, qsizetype f, qsizetype l) override
    {
        m_target.childrenChanged(p, f, l);
    }

private:
    VKLEntryChangeListener& m_target;
};
