/*
 * Holds one picture target and one size text target per entry pointer, made on the first read and
 * read back after that. A service writes its result into the target; once reporting is on, that
 * write calls `changed`, and the reader asks again and gets the stored value.
 */
#include "VKLColumnRowTargets.h"

#include "Services/VKLFileSizeCalculator.h"
#include "Services/VKLImageBinding.h"
#include "Services/VKLImageTarget.h"
#include "Services/VKLSizeTextTarget.h"

class VKLColumnRowTargets::ImageTarget : public VKLImageTarget {
public:
    // Keeps the address of the owner's callback, not a copy, so the owner must stay in place while
    // the target can still be written to.
    ImageTarget(const VKLFileEntry* entry, const std::function<void(const VKLFileEntry*)>* changed)
        : m_entry(entry)
        , m_changed(changed)
    {}
    void setImage(const QImage& image) override
    {
        // Stored before the report, because the callback may read image() straight away.
        m_image = image;
        if (m_reporting)
            (*m_changed)(m_entry);
    }
    QImage image() const override { return m_image; }
    void startReporting() { m_reporting = true; }

private:
    const VKLFileEntry* m_entry;
    const std::function<void(const VKLFileEntry*)>* m_changed;
    QImage m_image;
    bool m_reporting = false;
};

class VKLColumnRowTargets::SizeTarget : public VKLSizeTextTarget {
public:
    SizeTarget(const VKLFileEntry* entry, const std::function<void(const VKLFileEntry*)>* changed)
        : m_entry(entry)
        , m_changed(changed)
    {}
    void setSizeText(const QString& text) override
    {
        m_text = text;
        if (m_reporting)
            (*m_changed)(m_entry);
    }
    const QString& text() const { return m_text; }
    void startReporting() { m_reporting = true; }

private:
    const VKLFileEntry* m_entry;
    const std::function<void(const VKLFileEntry*)>* m_changed;
    QString m_text;
    bool m_reporting = false;
};

VKLColumnRowTargets::VKLColumnRowTargets(std::function<void(const VKLFileEntry*)> changed)
    : m_changed(std::move(changed))
{}

VKLColumnRowTargets::~VKLColumnRowTargets() = default;

// What is known at once is set while the row is being read, which must not report a change of
// that same row; only later arrivals do.
QImage VKLColumnRowTargets::image(const VKLFileEntryPtr& entry, const QSize& size)
{
    std::shared_ptr<ImageTarget>& target = m_images[entry.get()];
    if (!target) {
        target = std::make_shared<ImageTarget>(entry.get(), &m_changed);
        // The size counts only on this first call; a later call with another size returns the same
        // target's picture.
        setThumbnail(target, entry, QSizeF(size));
        // Until here a write made inside setThumbnail stays silent, so the callback cannot change
        // m_images while `target` still refers into it.
        target->startReporting();
    }
    return target->image();
}

QString VKLColumnRowTargets::sizeText(const VKLFileEntryPtr& entry)
{
    std::shared_ptr<SizeTarget>& target = m_sizes[entry.get()];
    if (!target) {
        target = std::make_shared<SizeTarget>(entry.get(), &m_changed);
        showSize(target, entry, QString());
        target->startReporting();
    }
    return target->text();
}

// The keys are bare pointers, so an entry has to be forgotten before its address can be used by
// another one.
void VKLColumnRowTargets::forget(const VKLFileEntry* entry)
{
    m_images.remove(entry);
    m_sizes.remove(entry);
}

void VKLColumnRowTargets::clear()
{
    m_images.clear();
    m_sizes.clear();
}
