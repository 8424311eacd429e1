#pragma once

#include <string>

namespace platform {

// A library opened on first use instead of at the program's start, so that the start neither
// loads nor relocates it (nor what it brings) for work few runs do. The program's own modules
// (OwnModule.h) are opened this way; each links the system libraries it uses, so they are
// recorded as its dependencies. Never closed: the functions it hands out stay valid for as long
// as the program runs.
class LateLibrary {
public:
    explicit LateLibrary(const char* file);

    // Sets `into` to the library's function of that name, null when it has none.
    template <class Function> void resolve(const char* name, Function& into)
    {
        into = reinterpret_cast<Function>(symbol(name));
        m_complete = m_complete && into;
    }
    // Opened, and every function asked for was found.
    bool complete() const { return m_handle && m_complete; }
    bool isOpen() const { return m_handle != nullptr; }
    // The loader's reason when it could not be opened (a missing dependency names it).
    const std::string& error() const { return m_error; }

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
    bool m_complete = true;
    std::string m_error;
};

} // namespace platform
