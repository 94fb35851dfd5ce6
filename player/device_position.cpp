#include "device_position.h"

#include "audio_output.h"
#include "player_claim.h"

#include <atomic>

namespace kavrin {

namespace {

// Longer than any buffer the player keeps ahead (100 blocks of 20 ms), so a block's entry is
// not written again before the device has played it.
constexpr std::uint32_t RingSize = 512;

// Per block: speed and tempo, 16 bits each, then order, pattern and row, one byte each, in one
// atomic word, so that a reader never sees half of an entry.
std::atomic<std::uint64_t> ring[RingSize];
// Per block: the frames of song before it, shifted left by 2 above the silent and ended bits.
std::atomic<std::uint64_t> songFrames[RingSize];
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

void NoteBlockPosition(const Song& song, std::int64_t songFrame, bool silent, bool ended) {
    std::uint64_t frames = static_cast<std::uint64_t>(songFrame) << 2 |
                           static_cast<std::uint64_t>(ended) << 1 |
                           static_cast<std::uint64_t>(silent);
    songFrames[blocksNoted % RingSize].store(frames, std::memory_order_release);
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
    std::uint64_t frames = songFrames[block % RingSize].load(std::memory_order_acquire);
    bool silent = (frames & 1) != 0;
    std::uint64_t intoBlock = silent ? 0 : frame - std::uint64_t{block} * blockFrames;
    position = {.order = static_cast<std::int32_t>(entry >> 16 & 0xFF),
                .pattern = static_cast<std::int32_t>(entry >> 8 & 0xFF),
                .row = static_cast<std::int32_t>(entry & 0xFF),
                .speed = static_cast<std::int32_t>(entry >> 40 & 0xFFFF),
                .bpm = static_cast<std::int32_t>(entry >> 24 & 0xFFFF),
                .frame = static_cast<std::int64_t>(frame),
                .songFrame = static_cast<std::int64_t>((frames >> 2) + intoBlock),
                .ended = (frames & 2) != 0};
    return true;
}

} // namespace kavrin
