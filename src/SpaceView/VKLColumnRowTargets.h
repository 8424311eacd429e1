#pragma once

#include "Model/VKLFileEntry.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The icon and size targets of the rows a column shows, one pair per entry, made when a row is
// first asked for and dropped with the rows. A result that arrives tells `changed` its entry;
// a result for a target already dropped goes nowhere. Main thread.
class VKLColumnRowTargets {
public:
    explicit VKLColumnRowTargets(std::function<void(const VKLFileEntry*)> changed);
    ~VKLColumnRowTargets();

    // The entry's icon or thumbnail so far; the first call asks for it.
    QImage image(const VKLFileEntryPtr& entry, const QSize& size);
    // The entry's size text so far; the first call asks for it.
    QString sizeText(const VKLFileEntryPtr& entry);
    // Forgets one entry's targets (its row changed) or all of them.
    void forget(const VKLFileEntry* entry);
    void clear();

private:
    class ImageTarget;
    class SizeTarget;
    std::function<void(const VKLFileEntry*)> m_changed;
    QHash<const VKLFileEntry*, std::shared_ptr<ImageTarget>> m_images;
    QHash<const VKLFileEntry*, std::shared_ptr<SizeTarget>> m_sizes;
};
