#pragma once

#include "VKLGatheredEntry.h"

#include <QElapsedTimer>
#include <memory>

namespace platform {
class MetadataQuery;
}

// The entry of a tag, addressed by "tag:" and the tag's name. Its children are the items that
// carry the tag, found by a live metadata query over the home folder (and the program's own
// tagged files elsewhere), shown as the query finds them; they lie in any folder,
// so they are found by their last name alone. The query starts with the first load or reload
// and stays live (tag changes the program makes, moves, and a periodic walk) while the entry
// lives. Main thread.
class VKLTagEntry : public VKLGatheredEntry {
public:
    static std::shared_ptr<VKLTagEntry> make(const QString& path, bool loadChildren,
                                             bool hiddenVisible);

    VKLTagEntry(Key, const QString& path, bool hiddenVisible);
    ~VKLTagEntry() override;

    platform::MetadataQuery& metaQuery() const { return *m_metaQuery; }
    // Sets the scope and predicate and starts the query unless it runs; the start's answer.
    bool startQuery();
    // Rebuilds the children from the query's complete results, keeping the entry of every
    // path still found.
    void handleQueryResults();

    QString localName() const override;
    bool isNotRoot() const override;
    bool isExpandable() const override;
    bool isLocked() const override;
    QString urlString() const override;
    bool loadChildren(bool force) override;
    void reload() override;
    bool prepare() override;
    void prepareExtra() override;
    VKLFileEntryPtr findEntryForPath(const QString& path) override;

protected:
    bool reloadsByListing() const override { return false; }

private:
    void observeChanges();
    // While the query gathers, its batches are shown as they come, at most a few times a second.
    void showGatheringProgress();

    std::unique_ptr<platform::MetadataQuery> m_metaQuery;
    QElapsedTimer m_sinceProgressShown;
    bool m_progressPending = false;
};
