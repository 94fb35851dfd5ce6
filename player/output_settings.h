// The player's process-wide output settings. The audio output sets them when it opens the device;
// the mixer and the tempo computation read them.
#pragma once

#include <cstdint>

namespace kavrin {

extern std::int32_t outputRate; // Hz
extern std::int32_t rampLength; // frames over which a volume change glides; 0 = no glide
extern float rampStep;          // 1 / rampLength

} // namespace kavrin
