#include "player/device_position.h"

#include "player/audio_output.h"
#include "player/player_claim.h"

#include <atomic>

namespace kavrin {

namespace {

// Longer than any buffer the player keeps ahead (100 blocks of 20 ms), so a block's entry is
// not written again before the device has played it.
constexpr std::uint32_t RingSize = 512;

// Per block: speed and tempo, 16 bits each, then order, pattern and row, one byte each, in one
// atomic word, so that a reader never sees half of an entry.
std::atomic<std::uint64_t> ring[RingSize];
std::uint32_t blocksNoted = 0; // fill thread only
std::atomic<std::uint64_t> publishedBytes{0};

std::uint64_t Pack(const Song& song) {
    auto order = static_cast<std::uint64_t>(song.orderPosition) & 0xFF;
    std::uint64_t pattern = song.orders[order];
    auto row = static_cast<std::uint64_t>(song.row) & 0xFF;
    auto speed = static_cast<std::uint64_t>(song.speed) & 0xFFFF;
    auto bpm = static_cast<std::uint64_t>(song.bpm) & 0xFFFF;
    return speed << 40 | bpm << 24 | order << 16 | pattern << 8 | row;
}

} // namespace

void RestartBlockPositions() {
    blocksNoted = 0;
    publishedBytes = 0;
}

void NoteBlockPosition(const Song& song) {
    ring[blocksNoted % RingSize].store(Pack(song), std::memory_order_release);
    blocksNoted += 1;
}

void PublishBytesPlayed(std::uint64_t bytesPlayed) {
    publishedBytes.store(bytesPlayed, std::memory_order_release);
}

bool HeardPositionNow(HeardPosition& position) {
    if (!PlayerHeldBy(DevicePlayback()) || waveOut == nullptr || blockFrames <= 0)
        return false;
    MMTIME time{};
    time.wType = TIME_BYTES;
    waveOutGetPosition(waveOut, &time, sizeof time);
    std::uint64_t bytes = ExtendPosition(publishedBytes.load(std::memory_order_acquire), time.u.cb);
    std::uint64_t frame = bytes / 4;
    auto block = static_cast<std::uint32_t>(frame / static_cast<std::uint64_t>(blockFrames));
    std::uint64_t entry = ring[block % RingSize].load(std::memory_order_acquire);
    position = {.order = static_cast<std::int32_t>(entry >> 16 & 0xFF),
                .pattern = static_cast<std::int32_t>(entry >> 8 & 0xFF),
                .row = static_cast<std::int32_t>(entry & 0xFF),
                .speed = static_cast<std::int32_t>(entry >> 40 & 0xFFFF),
                .bpm = static_cast<std::int32_t>(entry >> 24 & 0xFFFF),
                .frame = static_cast<std::int64_t>(frame)};
    return true;
}

} // namespace kavrin
