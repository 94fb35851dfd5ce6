// Compares our ft2 render of a module with openmpt123's, tick by tick, after matching the two
// renderers' overall gain and aligning them on their first onset.
#pragma once

#include "renders.h"

#include <string>
#include <vector>

namespace ft2cases {

// The two renderers' levels differ by a constant gain: measured once on a plain note.
struct Calibration {
    double peerGain; // what the peer's samples are multiplied by
    double level;    // our RMS of each side for a note at full volume in the middle
};

Calibration Calibrate(const StereoRender& ours, const StereoRender& peer);

// Each difference says where and what: "tick 7: pitch L ours 523.1 Hz, openmpt 540.2 Hz".
std::vector<std::string> CompareRenders(const StereoRender& ours, StereoRender peer,
                                        const Calibration& calibration, double pitchTolerance);

} // namespace ft2cases
