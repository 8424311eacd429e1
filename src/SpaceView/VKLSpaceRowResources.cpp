/*
 * Keeps the images, size texts and file facts that rows paint, and asks for them only when a paint
 * needs them. Images and sizes live in targets keyed by entry address; each is returned at once
 * with whatever it holds, and a later result calls back so the row can be redrawn. Facts are
 * queued instead and requested in one batch on the next turn of the event loop. Callbacks hold a
 * weak reference to `m_alive` and do nothing once this object is gone.
 */
#include "VKLSpaceRowResources.h"

#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"
#include "Model/VKLEntryFactsLoader.h"
#include "Services/VKLFileSizeCalculator.h"
#include "Services/VKLImageBinding.h"
#include "Services/VKLImageTarget.h"
#include "Services/VKLSizeTextTarget.h"

#include <QTimer>
#include <algorithm>
#include <unordered_set>

namespace {
// Views scrolling through a big folder would otherwise keep a target for every row they ever
// showed; past this many the targets start again (rows ask anew as they are painted).
constexpr size_t kMaxTargets = 4000;
} // namespace

// Receives the image for one entry at one edge length. It holds the entry weakly, so a pending
// request does not keep a removed file's entry alive through the target.
class VKLSpaceRowResources::ImageTarget : public VKLImageTarget {
public:
    ImageTarget(std::weak_ptr<VKLFileEntry> entry, std::function<void(const VKLFileEntry&)> changed,
                double edge, Shape shape)
        : edge(edge)
        , shape(shape)
        , m_entry(std::move(entry))
        , m_changed(std::move(changed))
    {}
    void setImage(const QImage& image) override
    {
        // Stored before the `asking` test, so an image delivered during the request is there for
        // image() to return in the same paint.
        m_image = image;
        if (asking)
            return;
        if (const VKLFileEntryPtr entry = m_entry.lock())
            m_changed(*entry);
    }
    QImage image() const override { return m_image; }
    // The map key is a bare address that a later entry may reuse. A dead entry locks to null and
    // so does not match the new one.
    bool shows(const VKLFileEntryPtr& entry) const { return m_entry.lock() == entry; }
    const double edge;
    const Shape shape;
    // Set while the request is made, so what it shows at once is not told back.
    bool asking = false;
    // The file's type is being read again: asked anew once known, showing this image until then.
    bool retyped = false;

private:
    std::weak_ptr<VKLFileEntry> m_entry;
    std::function<void(const VKLFileEntry&)> m_changed;
    QImage m_image;
};

// Works like the image target, but a text equal to the one shown causes no redraw.
class VKLSpaceRowResources::SizeTarget : public VKLSizeTextTarget {
public:
    SizeTarget(std::weak_ptr<VKLFileEntry> entry, std::function<void(const VKLFileEntry&)> changed,
               Shape shape)
        : shape(shape)
        , m_entry(std::move(entry))
        , m_changed(std::move(changed))
    {}
    void setSizeText(const QString& text) override
    {
        if (text == m_text)
            return;
        m_text = text;
        if (asking)
            return;
        if (const VKLFileEntryPtr entry = m_entry.lock())
            m_changed(*entry);
    }
    const QString& text() const { return m_text; }
    bool shows(const VKLFileEntryPtr& entry) const { return m_entry.lock() == entry; }
    const Shape shape;
    bool asking = false;

private:
    std::weak_ptr<VKLFileEntry> m_entry;
    std::function<void(const VKLFileEntry&)> m_changed;
    QString m_text;
};

VKLSpaceRowResources::VKLSpaceRowResources(Changed changed)
    : m_changed(std::move(changed))
    , m_context(std::make_unique<QObject>())
    , m_facts(std::make_unique<VKLEntryFactsLoader>())
    , m_alive(std::make_shared<bool>(true))
{
    using S = VKLSettingsChanges;
    // Each of these settings makes the stored shapes outdated by raising the counter, so targets
    // are renewed at their next paint. The connections end with `m_context`.
    for (const S::Signal changed : {&S::calculateAllSizesChanged, &S::showIconThumbMinSizeChanged,
                                    &S::showIconThumbMediaAlwaysChanged})
        QObject::connect(&S::shared(), changed, m_context.get(), [this] { ++m_settings; });
}

VKLSpaceRowResources::~VKLSpaceRowResources()
{
    *m_alive = false;
}

QImage VKLSpaceRowResources::image(const VKLFileEntryPtr& entry, double edge)
{
    auto found = m_images.find(entry.get());
    // Another edge length counts as no target at all: the old image is not reused at the new size.
    const bool current =
        found != m_images.end() && found->second->edge == edge && found->second->shows(entry);
    // The file or a setting changed since: asked anew, showing the old image until then.
    if (current && found->second->shape != shapeOf(*entry))
        found->second->retyped = true;
    // The icon and thumbnail go by the type, which the first bytes tell first: the row is
    // redrawn when they are read.
    if (entry->wantsContentType()) {
        wantFacts(entry);
        // No target is created before the type is known, so a new row gets a null image for now.
        // An existing one is marked `retyped`, which makes the first paint after the type is read
        // ask again.
        if (!current)
            return {};
        found->second->retyped = true;
        return found->second->image();
    }
    if (current && !found->second->retyped)
        return found->second->image();
    // Copied out before the map may be cleared, since clearing invalidates `found`.
    const QImage shown = current ? found->second->image() : QImage();
    // Images and sizes are capped separately, each at 4000 targets.
    if (m_images.size() >= kMaxTargets)
        m_images.clear();
    std::weak_ptr<bool> alive = m_alive;
    auto target = std::make_shared<ImageTarget>(
        entry,
        [this, alive](const VKLFileEntry& changed) {
            if (!alive.expired())
                m_changed(changed, What::image);
        },
        edge, shapeOf(*entry));
    m_images[entry.get()] = target;
    // While `asking` is set, neither the old image put back here nor one delivered at once by
    // setThumbnail() triggers a redraw; the caller gets it as the return value. Only results after
    // the flag is cleared call `changed`.
    target->asking = true;
    target->setImage(shown);
    setThumbnail(target, entry, QSizeF(edge, edge));
    target->asking = false;
    return target->image();
}

QString VKLSpaceRowResources::sizeText(const VKLFileEntryPtr& entry)
{
    auto found = m_sizes.find(entry.get());
    const bool current = found != m_sizes.end() && found->second->shows(entry);
    // The same revision and settings counter mean the text still holds, even if it is "--" because
    // the result is not in yet.
    if (current && found->second->shape == shapeOf(*entry))
        return found->second->text();
    // What the folder was measured at stays up while it is measured again.
    const QString shown = current ? found->second->text() : QStringLiteral("--");
    if (m_sizes.size() >= kMaxTargets)
        m_sizes.clear();
    std::weak_ptr<bool> alive = m_alive;
    auto target = std::make_shared<SizeTarget>(
        entry,
        [this, alive](const VKLFileEntry& changed) {
            if (!alive.expired())
                m_changed(changed, What::size);
        },
        shapeOf(*entry));
    m_sizes[entry.get()] = target;
    target->asking = true;
    // The previous text is carried over only while all sizes are to be calculated; with the
    // setting off the target starts from "--", so an old size does not linger.
    showSize(target, entry, VKLConf::calculateAllSizes().value() ? shown : QStringLiteral("--"));
    target->asking = false;
    return target->text();
}

// Facts already queued for the entry stay queued; only its targets go.
void VKLSpaceRowResources::forget(const VKLFileEntry& entry)
{
    m_images.erase(&entry);
    m_sizes.erase(&entry);
}

// A timer already started is left to fire: requestFacts() returns when it finds the queue empty.
void VKLSpaceRowResources::clear()
{
    m_images.clear();
    m_sizes.clear();
    m_facts->cancelPending();
    m_factsWanted.clear();
}

void VKLSpaceRowResources::setFactsListener(std::weak_ptr<VKLEntryChangeListener> listener)
{
    m_factsListener = std::move(listener);
}

void VKLSpaceRowResources::wantFacts(const VKLFileEntryPtr& entry)
{
    if (entry->mediaFactsKnown() && !entry->wantsContentType() && !entry->tags.isPending())
        return;
    // Only the first entry in an empty queue starts the timer; the ones that follow in the same
    // turn join its batch.
    if (m_factsWanted.empty()) {
        std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(0, [this, alive] {
            if (!alive.expired())
                requestFacts();
        });
    }
    m_factsWanted.push_back(entry);
}

void VKLSpaceRowResources::requestFacts()
{
    // Emptying the member lets the next wantFacts() start a new timer.
    std::vector<VKLFileEntryPtr> wanted = std::exchange(m_factsWanted, {});
    // A row asks once per cell it paints; each entry is read once.
    std::unordered_set<const VKLFileEntry*> seen;
    // Keeps the first occurrence of each entry, so A, B, A is read as A, B.
    std::erase_if(
        wanted, [&seen](const VKLFileEntryPtr& entry) { return !seen.insert(entry.get()).second; });
    if (wanted.empty())
        return;
    if (m_factsListener) {
        // Worked out before the request, while the item counts are still missing; afterwards it
        // could not be told which folders lacked one.
        const bool counting =
            countsRead && std::any_of(wanted.begin(), wanted.end(), [](const auto& entry) {
                return entry->isBrowsableFolder() && !entry->itemCount();
            });
        std::weak_ptr<bool> alive = m_alive;
        m_facts->request(wanted, *m_factsListener, [this, alive, counting] {
            // `countsRead` is tested again because it is a public member that may have been reset
            // while the request ran.
            if (counting && !alive.expired() && countsRead)
                countsRead();
        });
        return;
    }
    // Held weakly, so the callback does not keep alive entries that leave the view; those are
    // skipped below.
    const std::vector<std::weak_ptr<VKLFileEntry>> asked(wanted.begin(), wanted.end());
    std::weak_ptr<bool> alive = m_alive;
    m_facts->request(wanted, {}, [this, alive, asked] {
        if (alive.expired())
            return;
        for (const std::weak_ptr<VKLFileEntry>& weak : asked) {
            if (const VKLFileEntryPtr entry = weak.lock())
                m_changed(*entry, What::facts);
        }
    });
}
