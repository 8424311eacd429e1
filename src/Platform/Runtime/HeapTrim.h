#pragma once

namespace platform {

// Gives the pages that freed memory left in the allocator's heaps back to the system. Work
// spread over many threads leaves its temporaries in each thread's own heap, between what
// stays; those pages would otherwise count against the program for as long as it runs.
// Costs a few milliseconds for a big heap: call it after big work, not often.
void returnFreedMemory();

} // namespace platform
