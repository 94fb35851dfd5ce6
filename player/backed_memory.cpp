#include "backed_memory.h"

#include <cstdint>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kavrin {

void BackNow(void* bytes, std::size_t count) {
#ifdef MADV_POPULATE_WRITE
    static const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (count == 0)
        return;
    // The first page is partly someone else's; backing it changes none of its bytes.
    const auto start = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t pageStart = start & ~(pageBytes - 1);
    madvise(reinterpret_cast<void*>(pageStart), start + count - pageStart, MADV_POPULATE_WRITE);
#else
    (void)bytes, (void)count;
#endif
}

} // namespace kavrin
