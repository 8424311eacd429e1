#include "LateLibrary.h"

#include <dlfcn.h>

namespace platform {

LateLibrary::LateLibrary(const char* soname)
    : m_handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{}

void* LateLibrary::symbol(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace platform
