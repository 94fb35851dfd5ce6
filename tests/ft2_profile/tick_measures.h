// What a listener would tell apart in a render, tick by tick: where notes start, how loud each
// side is, and the sine's pitch on each side.
#pragma once

#include "renders.h"

#include <cstddef>
#include <vector>

namespace ft2cases {

constexpr std::size_t TickFrames = 882; // 125 BPM at 44100 Hz
// Our mixer ramps a change of volume or panning over the first 128 frames of a tick; openmpt
// spreads it over the whole tick, reaching the new level at the tick's end. Pitch and level are
// measured after the first 160 frames, and the level is taken where both agree: at the tick's
// end, from a straight line through the sine's amplitude.
constexpr std::size_t SettleFrames = 160;

enum Side { Left = 0, Right = 1 };

struct TickMeasure {
    double level[2]; // each side's RMS at the end of the tick
    double pitch[2]; // Hz, from the rising zero crossings; 0 when fewer than three
};

// The ticks of the render from firstFrame on; a last partial tick is left out.
std::vector<TickMeasure> MeasureTicks(const StereoRender& render, std::size_t firstFrame);

// The frames where sound starts after at least 2 ms of silence (both sides below threshold).
std::vector<std::size_t> Onsets(const StereoRender& render, double threshold);

} // namespace ft2cases
