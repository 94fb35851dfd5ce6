#include "song_memory.h"

#include "backed_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SONG_ARENA_POISONS 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define SONG_ARENA_POISONS 1
#endif

#ifdef SONG_ARENA_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace kavrin {

Sample EmptySample;

namespace {

constexpr std::size_t Alignment = alignof(std::max_align_t);
// Blocks added when the first is full are at least this large, so small records share them.
constexpr std::size_t MinimumBlockBytes = 4 * 1024;
// The system is asked to back a block's memory this far ahead of the pieces handed out, so that
// a Song loads with few such calls and little room backed that it does not use.
constexpr std::size_t BackedAheadBytes = 64 * 1024;
#ifdef SONG_ARENA_POISONS
// Under AddressSanitizer a poisoned gap follows each piece, so that a read past a piece's end is
// caught as it would be past an allocation of its own.
constexpr std::size_t GapBytes = Alignment;
#else
constexpr std::size_t GapBytes = 0;
#endif

// A block of a Song's arena, followed by its bytes. The first block holds the Song at the start
// of its bytes and keeps the list of the others.
struct alignas(Alignment) ArenaBlock {
    ArenaBlock* next;    // the first block: the blocks added to it, newest first
    ArenaBlock* current; // the first block: where allocation goes on
    std::size_t capacity;
    std::size_t used;
    std::size_t backed; // bytes from the start that the system has been asked to back
};

// Marks bytes that no piece holds, for AddressSanitizer to catch any access to them.
void Poison(void* bytes, std::size_t count) {
#ifdef SONG_ARENA_POISONS
    ASAN_POISON_MEMORY_REGION(bytes, count);
#else
    (void)bytes, (void)count;
#endif
}

void Unpoison(void* bytes, std::size_t count) {
#ifdef SONG_ARENA_POISONS
    ASAN_UNPOISON_MEMORY_REGION(bytes, count);
#else
    (void)bytes, (void)count;
#endif
}

std::size_t RoundUp(std::size_t bytes) {
    return (bytes + Alignment - 1) / Alignment * Alignment;
}

ArenaBlock* NewBlock(std::size_t capacity) {
    if (capacity > SIZE_MAX - sizeof(ArenaBlock))
        return nullptr;
    // Not calloc: a block is zeroed piece by piece as it is handed out, so the room a Song does
    // not use is never touched, wherever the allocator takes the block from.
    auto* block = static_cast<ArenaBlock*>(std::malloc(sizeof(ArenaBlock) + capacity));
    if (block == nullptr)
        return nullptr;
    *block = ArenaBlock{nullptr, nullptr, capacity, 0, 0};
    Poison(block + 1, capacity);
    return block;
}

std::byte* BytesOf(ArenaBlock* block) {
    return reinterpret_cast<std::byte*>(block + 1);
}

ArenaBlock* FirstBlockOf(Song* song) {
    return reinterpret_cast<ArenaBlock*>(song) - 1;
}

// The room a piece of bytes takes in a block.
std::size_t Room(std::size_t bytes) {
    return RoundUp(bytes + GapBytes);
}

// Backs the block's memory up to `end` at least, and further ahead while the block has room.
void BackUpTo(ArenaBlock* block, std::size_t end) {
    if (end <= block->backed)
        return;
    const std::size_t ahead =
        std::min(block->capacity, std::max(end, block->backed + BackedAheadBytes));
    BackNow(BytesOf(block) + block->backed, ahead - block->backed);
    block->backed = ahead;
}

void* Take(ArenaBlock* block, std::size_t bytes) {
    void* taken = BytesOf(block) + block->used;
    block->used += Room(bytes);
    BackUpTo(block, block->used);
    Unpoison(taken, bytes);
    return std::memset(taken, 0, bytes);
}

} // namespace

Song* SongCreate(std::size_t expectedBytes) {
    if (expectedBytes > SIZE_MAX / 2)
        return nullptr;
    ArenaBlock* first = NewBlock(Room(sizeof(Song)) + RoundUp(expectedBytes));
    if (first == nullptr)
        return nullptr;
    first->current = first;
    return new (Take(first, sizeof(Song))) Song{};
}

void* SongAllocate(Song* song, std::size_t count, std::size_t size) {
    if (size != 0 && count > (SIZE_MAX / 2) / size)
        return nullptr;
    std::size_t bytes = count * size;
    ArenaBlock* first = FirstBlockOf(song);
    ArenaBlock* current = first->current;
    if (current->capacity - current->used >= Room(bytes))
        return Take(current, bytes);
    ArenaBlock* added = NewBlock(Room(bytes) > MinimumBlockBytes ? Room(bytes) : MinimumBlockBytes);
    if (added == nullptr)
        return nullptr;
    added->next = first->next;
    first->next = added;
    void* taken = Take(added, bytes);
    // Allocation goes on where more room is left.
    if (added->capacity - added->used > current->capacity - current->used)
        first->current = added;
    return taken;
}

void SongFreeData(Song* song) {
    if (song == nullptr)
        return;
    ArenaBlock* first = FirstBlockOf(song);
    for (ArenaBlock* block = first->next; block != nullptr;) {
        ArenaBlock* next = block->next;
        std::free(block);
        block = next;
    }
    std::free(first);
}

} // namespace kavrin
