#pragma once

#include "Model/VKLFileEntry.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

// The costly things a row shows, asked for only when a view paints the row: the icon or
// thumbnail (one image target per entry, through the thumbnail loader) and a folder's size (one
// size target per entry, through the size calculator). A result that arrives calls `changed`
// with its entry, for the model to redraw that row. Targets of entries that left the view are
// dropped with forget() or clear(); their late results are dropped by the loaders. Main thread.
class VKLSpaceRowResources {
public:
    enum class What { image, size };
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

    void forget(const VKLFileEntry& entry);
    // Drops every target (a new folder, or another icon size).
    void clear();
    size_t targetCount() const { return m_images.size() + m_sizes.size(); }

private:
    class ImageTarget;
    class SizeTarget;

    Changed m_changed;
    std::unordered_map<const VKLFileEntry*, std::shared_ptr<ImageTarget>> m_images;
    std::unordered_map<const VKLFileEntry*, std::shared_ptr<SizeTarget>> m_sizes;
    std::shared_ptr<bool> m_alive;
};
