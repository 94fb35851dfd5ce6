// The fill thread: polls the device's position every 5 ms and renders every block the device has
// left since the last poll. It sleeps through the polls that could find no block due.
#include "player/audio_output.h"

#include "player/device_position.h"
#include "player/output_settings.h"

#include <algorithm>

namespace kavrin {

namespace {

// Bytes the device has played since SongPlay started it; only the fill thread touches it.
std::uint64_t bytesPlayed = 0;

} // namespace

std::uint64_t ExtendPosition(std::uint64_t bytesPlayed, DWORD reading) {
    const auto step = static_cast<std::int32_t>(reading - static_cast<DWORD>(bytesPlayed));
    if (step < 0)
        return reading;
    return bytesPlayed + static_cast<std::uint32_t>(step);
}

std::int32_t PlayBlockAt(std::uint64_t framesPlayed) {
    return static_cast<std::int32_t>(framesPlayed % static_cast<std::uint64_t>(bufferFrames)) /
           blockFrames;
}

std::uint32_t PollsUntilNextBlock(std::uint64_t framesPlayed) {
    auto inBlock =
        static_cast<std::int64_t>(framesPlayed % static_cast<std::uint64_t>(blockFrames));
    std::int64_t framesLeft = blockFrames - inBlock;
    // A device that counts whole frames of elapsed time may be up to a frame ahead of the reading.
    std::int64_t msLeft = (framesLeft - 1) * 1000 / outputRate;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(1, (msLeft + PollMs - 1) / PollMs));
}

bool BlockIsDue(std::int32_t fillIndex, std::int32_t playBlock) {
    if (fillIndex == playBlock)
        return false;
    std::int32_t behind = playBlock == 0 ? BlockCount() - 1 : playBlock - 1;
    // Blocks past the device wait, except in block 1: the tail of the buffer it just left is due.
    return !(fillIndex > behind && (behind != 0 || fillIndex == 1));
}

DWORD WINAPI FillThread(LPVOID) {
    fillThreadFinished = 0;
    bytesPlayed = 0; // SongPlay has just written the buffer to a reset device
    while (!stopRequested) {
        MMTIME time{};
        time.wType = TIME_BYTES;
        waveOutGetPosition(waveOut, &time, sizeof time);
        std::uint64_t position = ExtendPosition(bytesPlayed, time.u.cb);
        std::int32_t playBlock = PlayBlockAt(position / 4);
        // A device that counts again from the start (after a reset) has left no block since the
        // last poll: rendering goes on from the block it plays now.
        if (position < bytesPlayed)
            fillIndex = playBlock;
        bytesPlayed = position;
        PublishBytesPlayed(bytesPlayed);
        while (BlockIsDue(fillIndex, playBlock)) {
            mixing = 1;
            FillBlock();
            mixing = 0;
        }
        // Only a new play block can make a block due; the polls before it would find none.
        Sleep(PollMs * PollsUntilNextBlock(position / 4));
    }
    fillThreadFinished = 1;
    return 0;
}

} // namespace kavrin
