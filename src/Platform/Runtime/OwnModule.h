#pragma once

#include "Platform/Runtime/LateLibrary.h"

namespace platform {

// The program's own modules (libtarnix_<name>.so): code that links a heavy library (Qt
// Network, libzip, libcrypto, libavformat) lives in one, so the program's start loads none of
// them while every library stays a recorded dependency of a file the program ships.
//
// Opens the module: beside an installed program under <libdir>/tarnix/, else the build tree's
// file (the program, tests and benchmarks run where they were built). Not open, with one
// logged line naming the loader's reason (a missing library, say), when neither opens.
LateLibrary openOwnModule(const char* name);

// The table of calls a module hands out through its one function `entry` (returning
// `const Calls*`); null, with one logged line, when the module or its entry is missing. Call
// once per table (from the initialiser of a function's static).
template <class Calls> const Calls* ownModuleCalls(const char* name, const char* entry)
{
    LateLibrary module = openOwnModule(name);
    const Calls* (*calls)() = nullptr;
    module.resolve(entry, calls);
    return module.complete() ? calls() : nullptr;
}

} // namespace platform
