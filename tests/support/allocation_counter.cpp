/*
 * Replaces the global operator new and delete with malloc and free, counting each allocation.
 * Where the build allows, it also replaces malloc, calloc, realloc and free, forwarding each to
 * the C library's own entry point while tracking live and peak bytes. All state sits in the
 * atomics above, which the testsupport functions at the end read and set. Where the C functions
 * are replaced, operator new's block also passes through the replaced malloc, which counts it
 * again and tracks its bytes.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<int> callocsUntilFailure{0};
std::atomic<long> liveBytes{0};
std::atomic<long> peakBytes{0};
} // namespace

// The replacements below pair new with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    // A zero-byte request still takes one byte, since new must give a non-null pointer and
    // malloc(0) may return null, which would then throw.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

// glibc lets a program replace malloc and reach its own; the sanitizers and Windows do not.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
#define REPLACES_C_ALLOCATION 1
#include <malloc.h>

namespace {
// The bytes of a block as the allocator gave them, counted while it lives.
void* Counted(void* block) {
    if (block == nullptr)
        return nullptr;
    // Counts the usable size, which can exceed the request, so Uncount takes back exactly what was
    // added for the block.
    long live = liveBytes += static_cast<long>(malloc_usable_size(block));
    long peak = peakBytes;
    // A failed compare_exchange_weak reloads peak, and the loop ends once the stored peak is at
    // least live.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void Uncount(void* block) {
    if (block != nullptr)
        liveBytes -= static_cast<long>(malloc_usable_size(block));
}
} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
    ++allocations;
    return Counted(__libc_malloc(size));
}
void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    // With nth 2, the first call brings the counter to 1 and the second to 0 and fails, leaving it
    // disarmed. A failed call still counts as an allocation.
    if (callocsUntilFailure > 0 && --callocsUntilFailure == 0)
        return nullptr;
    return Counted(__libc_calloc(count, size));
}
void* realloc(void* block, std::size_t size) {
    ++allocations;
    // Read before the call, since a moved block is gone afterwards.
    const long before = block != nullptr ? static_cast<long>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    // With a nonzero size, the old block stays live and its bytes stay counted.
    if (moved == nullptr) {
        if (size == 0) // the block was freed
            liveBytes -= before;
        return nullptr;
    }
    liveBytes -= before;
    return Counted(moved);
}
void free(void* block) {
    Uncount(block);
    __libc_free(block);
}
}
#else
#define REPLACES_C_ALLOCATION 0
#endif

namespace testsupport {

long AllocationCount() {
    return allocations;
}

bool ReplacesCAllocation() {
    return REPLACES_C_ALLOCATION;
}

void FailCalloc(int nth) {
    callocsUntilFailure = nth;
}

long LiveBytes() {
    return liveBytes;
}

void ResetPeakBytes() {
    peakBytes = liveBytes.load();
}

long PeakBytes() {
    return peakBytes;
}

} // namespace testsupport
