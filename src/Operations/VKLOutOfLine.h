#pragma once

#include <memory>
#include <optional>
#include <utility>

// An optional value kept apart from the object that holds it: the holder takes one pointer
// where an empty std::optional of a big value would take the value's whole size. For values
// most holders never get, in objects made by the thousand, whose fresh pages are each a fault.
template <typename T> class VKLOutOfLine {
public:
    VKLOutOfLine() = default;

    VKLOutOfLine& operator=(std::optional<T> value)
    {
        m_value = value ? std::make_unique<T>(std::move(*value)) : nullptr;
        return *this;
    }

    explicit operator bool() const { return m_value != nullptr; }
    const T& operator*() const { return *m_value; }

    // The value, leaving none behind.
    std::optional<T> take()
    {
        if (!m_value)
            return std::nullopt;
        std::optional<T> value(std::move(*m_value));
        m_value.reset();
        return value;
    }

private:
    std::unique_ptr<T> m_value;
};
