#include "device_position.h"

#include "audio_output.h"
#include "player_claim.h"

#include <atomic>

namespace kavrin {

namespace {

// Notes kept: far more than the blocks the player keeps ahead (at most 100), so the reader finds
// the block heard now and the one before a replay while the fill thread notes new ones.
constexpr std::uint32_t RingSize = 512;
constexpr std::uint32_t NotesSearched = RingSize / 2;

// Per note, each in one atomic word so that a reader never sees half of it: the packed position
// (BlockStart::row), the frames with the silent and ended bits (BlockStart::frames), and the device
// block it is heard in, stored last.
std::atomic<std::uint64_t> rows[RingSize];
std::atomic<std::uint64_t> songFrames[RingSize];
std::atomic<std::uint64_t> heardIn[RingSize];
std::atomic<std::uint32_t> notesWritten{0};

// Fill thread only, besides SongPlay before it starts.
std::uint32_t notes = 0;
std::uint64_t pollBytes = 0; // the device's count at the last poll
bool deviceStarted = false;  // false while SongPlay fills the buffer

std::atomic<std::uint64_t> publishedBytes{0};

std::uint64_t DeviceBytes(std::uint64_t lastCount) {
    MMTIME time{};
    time.wType = TIME_BYTES;
    waveOutGetPosition(waveOut, &time, sizeof time);
    return ExtendPosition(lastCount, time.u.cb);
}

// The device block that buffer block `block` is heard in next, counted from the device's start.
// The block the device plays now is not: its start has been heard already.
std::uint64_t NextPassOver(std::int32_t block) {
    std::uint64_t next = 0;
    if (deviceStarted)
        next = DeviceBytes(pollBytes) / 4 / static_cast<std::uint64_t>(blockFrames) + 1;
    auto count = static_cast<std::uint64_t>(BlockCount());
    return next + (static_cast<std::uint64_t>(block) + count - next % count) % count;
}

void Unpack(std::uint64_t row, HeardPosition& position) {
    position.order = static_cast<std::int32_t>(row >> 16 & 0xFF);
    position.pattern = static_cast<std::int32_t>(row >> 8 & 0xFF);
    position.row = static_cast<std::int32_t>(row & 0xFF);
    position.speed = static_cast<std::int32_t>(row >> 40 & 0xFFFF);
    position.bpm = static_cast<std::int32_t>(row >> 24 & 0xFFFF);
}

} // namespace

void RestartBlockPositions() {
    notes = 0;
    notesWritten = 0;
    pollBytes = 0;
    deviceStarted = false;
    publishedBytes = 0;
}

BlockStart StartOfBlock(const Song& song, std::int64_t songFrame, bool silent, bool ended) {
    auto order = static_cast<std::uint64_t>(song.orderPosition) & 0xFF;
    std::uint64_t pattern = song.orders[order];
    auto row = static_cast<std::uint64_t>(song.row) & 0xFF;
    auto speed = static_cast<std::uint64_t>(song.speed) & 0xFFFF;
    auto bpm = static_cast<std::uint64_t>(song.bpm) & 0xFFFF;
    return {.row = speed << 40 | bpm << 24 | order << 16 | pattern << 8 | row,
            .frames = static_cast<std::uint64_t>(songFrame) << 2 |
                      static_cast<std::uint64_t>(ended) << 1 | static_cast<std::uint64_t>(silent)};
}

void NoteBlockWritten(const BlockStart& start, std::int32_t block) {
    // Asked after the block is written: a fill thread held up while writing it may have let the
    // device pass it, and then it is heard a pass later.
    std::uint64_t heard = NextPassOver(block);
    std::uint32_t slot = notes % RingSize;
    rows[slot].store(start.row, std::memory_order_relaxed);
    songFrames[slot].store(start.frames, std::memory_order_relaxed);
    heardIn[slot].store(heard, std::memory_order_release);
    notes += 1;
    notesWritten.store(notes, std::memory_order_release);
}

void PublishBytesPlayed(std::uint64_t bytesPlayed) {
    pollBytes = bytesPlayed;
    deviceStarted = true;
    publishedBytes.store(bytesPlayed, std::memory_order_release);
}

bool HeardPositionNow(HeardPosition& position) {
    if (!PlayerHeldBy(DevicePlayback()) || waveOut == nullptr || blockFrames <= 0)
        return false;
    std::uint64_t frame = DeviceBytes(publishedBytes.load(std::memory_order_acquire)) / 4;
    auto blockLength = static_cast<std::uint64_t>(blockFrames);
    std::uint64_t block = frame / blockLength;
    // The note of the block heard now; failing that (a replay), the last one heard before it.
    std::uint32_t written = notesWritten.load(std::memory_order_acquire);
    std::uint32_t oldest = written > NotesSearched ? written - NotesSearched : 0;
    std::uint32_t found = RingSize;
    std::uint64_t foundIn = 0;
    for (std::uint32_t note = written; note-- > oldest;) {
        std::uint64_t in = heardIn[note % RingSize].load(std::memory_order_acquire);
        if (in <= block && (found == RingSize || in > foundIn)) {
            found = note % RingSize;
            foundIn = in;
            if (in == block)
                break;
        }
    }
    position = {.frame = static_cast<std::int64_t>(frame),
                .replay = found == RingSize || foundIn != block};
    if (found == RingSize)
        return true;
    Unpack(rows[found].load(std::memory_order_relaxed), position);
    std::uint64_t noted = songFrames[found].load(std::memory_order_relaxed);
    bool silent = (noted & 1) != 0;
    std::uint64_t intoBlock = position.replay ? blockLength : frame - block * blockLength;
    position.songFrame = static_cast<std::int64_t>((noted >> 2) + (silent ? 0 : intoBlock));
    position.ended = (noted & 2) != 0;
    return true;
}

} // namespace kavrin
