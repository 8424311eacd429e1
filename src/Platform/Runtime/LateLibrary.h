#pragma once

namespace platform {

// A system library opened by its soname on first use instead of linked, so that the program's
// start neither loads nor relocates it (nor what it brings) for work few runs do. Never closed:
// the functions it hands out stay valid for as long as the program runs.
class LateLibrary {
public:
    explicit LateLibrary(const char* soname);

    // Sets `into` to the library's function of that name, null when it has none.
    template <class Function> void resolve(const char* name, Function& into)
    {
        into = reinterpret_cast<Function>(symbol(name));
        m_complete = m_complete && into;
    }
    // Opened, and every function asked for was found.
    bool complete() const { return m_handle && m_complete; }
    bool isOpen() const { return m_handle != nullptr; }

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
    bool m_complete = true;
};

// A caller's table of a late library's functions, filled once: `resolve(library, calls)` asks
// for each. Null when the library or any function is missing. Call it once per table (from the
// initialiser of a function's static).
template <class Calls, class Resolve> const Calls* lateCalls(const char* soname, Resolve resolve)
{
    static Calls found;
    LateLibrary library(soname);
    resolve(library, found);
    return library.complete() ? &found : nullptr;
}

} // namespace platform
