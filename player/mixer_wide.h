// The mixer's loops eight frames at a time with AVX2, and its conversion to 16 bits, for CPUs
// that have it. They give the same bits as the frame-by-frame loops: the same operations on the
// same values, in the same order per frame.
#pragma once

#include <cstdint>

namespace kavrin {

// Whether this CPU (and its operating system) runs the wide loop.
bool WideMixerAvailable();

// Adds blocks of eight frames of one voice with fixed gains into out (interleaved left/right)
// while the block's positions lie inside the first length frames of data, advancing position
// (32.32 fixed point) by delta per frame. Returns the frames mixed, a multiple of 8; the caller
// mixes the rest.
std::int32_t MixSteadyBlocksWide(float* out, std::int32_t frames, const std::int16_t* data,
                                 std::uint32_t length, std::int64_t& position, std::int64_t delta,
                                 float left, float right);

// The same inside a volume ramp: each gain grows by its increment after every frame, one float
// addition at a time. left and right start as the first frame's gains and come back as the gains
// of the first frame not mixed.
std::int32_t MixRampedBlocksWide(float* out, std::int32_t frames, const std::int16_t* data,
                                 std::uint32_t length, std::int64_t& position, std::int64_t delta,
                                 float& left, float& right, float leftIncrement,
                                 float rightIncrement);

// Converts the first values of mix to 16 bits as ClipToPcm16 does, 16 at a time. Returns how many
// it converted; the caller converts the rest.
std::int64_t ClipToPcm16Wide(std::int16_t* pcm, const float* mix, std::int64_t values);

} // namespace kavrin
