// The player's output side: the wave device, the looping PCM buffer, the float mix buffer, and
// the fill thread that renders each block again right after the device has played it.
#pragma once

#include "platform/win32.h"
#include "player/song.h"

#include <atomic>
#include <cstdint>

namespace kavrin {

extern std::int32_t bufferMs;     // buffer length setting
extern std::int32_t blockFrames;  // frames per block
extern std::int32_t bufferFrames; // frames in the whole looping buffer
extern HWAVEOUT waveOut;
extern WAVEHDR waveHeader;
extern std::int16_t* pcmBuffer; // bufferFrames stereo 16-bit frames
extern float* mixBuffer;        // bufferFrames stereo float frames, 16-byte aligned
extern std::int32_t fillIndex;  // the next block to render
extern Song* currentSong;
extern HANDLE fillThread;

// The only state the two threads share.
extern std::atomic<std::uint8_t> stopRequested;
extern std::atomic<std::uint8_t> mixing;
extern std::atomic<std::uint8_t> fillThreadFinished;

inline std::int32_t BlockCount() {
    return bufferFrames / blockFrames;
}

// The frames of one block at rate Hz: 20 ms, a multiple of 4. The mixer's volume ramps carry
// over between blocks, so the output's bits depend on where blocks start.
std::int32_t BlockFramesAt(std::int32_t rate);

// What the output rate decides for the mixer: the rate itself and the volume ramp; every voice
// silenced.
void SetMixRate(std::int32_t rate);

// What the output rate decides once the device is open: the block and buffer sizes, and what
// SetMixRate sets.
void SetOutputFormat(std::int32_t rate);

// Renders block fillIndex of currentSong, then moves fillIndex on to the next block.
void FillBlock();

// Keeps the buffer ahead of the device until stopRequested; returns 0.
DWORD WINAPI FillThread(LPVOID unused);

// The fill thread's count of bytes played, moved on by a new reading of the device's 32-bit
// counter: the difference of two readings is right across the counter's wrap. A reading behind
// the count (a device that counts again from the start after a reset) becomes the count.
std::uint64_t ExtendPosition(std::uint64_t bytesPlayed, DWORD reading);

// The block the device is playing after framesPlayed frames.
std::int32_t PlayBlockAt(std::uint64_t framesPlayed);

// How often the fill thread looks at the device's position, in milliseconds.
constexpr std::uint32_t PollMs = 5;

// The polls, counted from one at framesPlayed, until the first that can find the device in its
// next block: one that finds the device still in the same block finds no block due.
std::uint32_t PollsUntilNextBlock(std::uint64_t framesPlayed);

// Whether the fill thread renders block fillIndex now, while the device plays playBlock.
bool BlockIsDue(std::int32_t fillIndex, std::int32_t playBlock);

} // namespace kavrin
