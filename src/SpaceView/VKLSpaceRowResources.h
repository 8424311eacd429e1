#pragma once

#include "Model/VKLFileEntry.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class VKLEntryChangeListener;
class VKLEntryFactsLoader;

// The costly things a row shows, asked for only when a view paints the row: the icon or
// thumbnail (one image target per entry, through the thumbnail loader), a folder's size (one
// size target per entry, through the size calculator) and the facts read from inside files and
// folders (through the facts loader). A result that arrives calls `changed` with its entry, for
// the model to redraw that row. Targets of entries that left the view are
// dropped with forget() or clear(); their late results are dropped by the loaders.
//
// A target holds what it shows together with what shaped it: the entry's revision and the
// settings that decide sizes and thumbnails. When either moved on (the file was rewritten, the
// folder's items changed, "Calculate all sizes" was ticked) the next paint asks again, showing
// the old result until the new one is in. Main thread.
class VKLSpaceRowResources {
public:
    enum class What { image, size, facts };
    using Changed = std::function<void(const VKLFileEntry& entry, What what)>;

    explicit VKLSpaceRowResources(Changed changed);
    ~VKLSpaceRowResources();
    VKLSpaceRowResources(const VKLSpaceRowResources&) = delete;
    VKLSpaceRowResources& operator=(const VKLSpaceRowResources&) = delete;

    // The image shown for the entry at that edge: what is cached now; asks for the rest once.
    QImage image(const VKLFileEntryPtr& entry, double edge);
    // The size text of a folder or of a copy's target ("--" until known); a file's own size
    // needs no target and is not asked here.
    QString sizeText(const VKLFileEntryPtr& entry);

    // Asks for what the entry lacks of its facts (a folder's item count, a picture's pixel size,
    // a film's length, tags a listing left pending); the entries asked for in one turn of the
    // event loop are read together, in that order. Without a facts listener `changed` follows
    // for each of them once their facts are in; with one, the loader tells the listener the
    // rows that changed (and moved).
    void wantFacts(const VKLFileEntryPtr& entry);
    void setFactsListener(std::weak_ptr<VKLEntryChangeListener> listener);
    // Told once the folders' numbers of items asked for together are in (with a facts
    // listener), so the view can follow the folders whose numbers it shows.
    std::function<void()> countsRead;

    void forget(const VKLFileEntry& entry);
    // Drops every target and the facts not read yet (a new folder, another icon size, a Reload).
    void clear();
    size_t targetCount() const { return m_images.size() + m_sizes.size(); }

private:
    class ImageTarget;
    class SizeTarget;

    struct Shape {
        quint32 revision = 0;
        quint32 settings = 0;
        bool operator==(const Shape&) const = default;
    };
    Shape shapeOf(const VKLFileEntry& entry) const { return {entry.revision(), m_settings}; }
    void requestFacts();

    Changed m_changed;
    // Moves on with every change of a setting that shapes sizes or thumbnails.
    quint32 m_settings = 0;
    std::unique_ptr<QObject> m_context;
    std::unordered_map<const VKLFileEntry*, std::shared_ptr<ImageTarget>> m_images;
    std::unordered_map<const VKLFileEntry*, std::shared_ptr<SizeTarget>> m_sizes;
    std::unique_ptr<VKLEntryFactsLoader> m_facts;
    std::vector<VKLFileEntryPtr> m_factsWanted;
    std::optional<std::weak_ptr<VKLEntryChangeListener>> m_factsListener;
    std::shared_ptr<bool> m_alive;
};
