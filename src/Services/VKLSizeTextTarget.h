#pragma once

#include <QString>
#include <mutex>
#include <optional>

// Something that shows a size as text (a size cell's label). Besides the text it carries the
// mark of the folder whose size it waits for, so that a late result for a folder it no
// longer shows is dropped. The text is set on the main thread only; the mark is written on the
// main thread and may be read from any thread. Owners hold targets by std::shared_ptr; the
// size requests only watch them weakly.
class VKLSizeTextTarget {
public:
    virtual ~VKLSizeTextTarget() = default;

    virtual void setSizeText(const QString& text) = 0;

    std::optional<QString> sizeKey() const
    {
        std::lock_guard lock(m_mutex);
        return m_sizeKey;
    }
    void setSizeKey(std::optional<QString> key)
    {
        std::lock_guard lock(m_mutex);
        m_sizeKey = std::move(key);
    }

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_sizeKey;
};
