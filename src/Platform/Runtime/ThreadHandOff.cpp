#include "ThreadHandOff.h"

#if defined(__SANITIZE_THREAD__)
#include <memory>

extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

std::function<void()> markedHandOff(std::function<void()> work)
{
#if defined(__SANITIZE_THREAD__)
    auto mark = std::make_shared<char>();
    __tsan_release(mark.get());
    return [mark = std::move(mark), work = std::move(work)] {
        __tsan_acquire(mark.get());
        work();
    };
#else
    return work;
#endif
}

} // namespace platform
