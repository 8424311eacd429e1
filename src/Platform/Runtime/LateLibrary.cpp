/*
 * Opens a shared library with dlopen, keeps the loader's reason if that fails, and looks functions
 * up through the handle.
 */
#include "LateLibrary.h"

#include <dlfcn.h>

namespace platform {

LateLibrary::LateLibrary(const char* file)
    : m_handle(::dlopen(file, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle) {
        const char* reason = ::dlerror();
        m_error = reason ? reason : "unknown error";
    }
}

void* LateLibrary::symbol(const char* name) const
{
    // With glibc a null handle means RTLD_DEFAULT, so dlsym would search the whole program instead
    // of failing.
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace platform
