// The mixer's steady loop eight frames at a time with AVX2, for CPUs that have it. It gives the
// same bits as the frame-by-frame loop: the same operations on the same values, in the same order
// per frame.
#pragma once

#include <cstdint>

namespace kavrin {

// Whether this CPU (and its operating system) runs the wide loop.
bool WideMixerAvailable();

// Adds blocks of eight frames of one voice with fixed gains into out (interleaved left/right)
// while the sample window around the block's positions lies inside the first length frames of
// data, advancing position (32.32 fixed point) by delta per frame. Returns the frames mixed, a
// multiple of 8; the caller mixes the rest.
std::int32_t MixSteadyBlocksWide(float* out, std::int32_t frames, const std::int16_t* data,
                                 std::uint32_t length, std::int64_t& position, std::int64_t delta,
                                 float left, float right);

} // namespace kavrin
