/*
 * Zero until the audio output opens its device and sets them.
 */
#include "output_settings.h"

namespace kavrin {

std::int32_t outputRate = 0;
std::int32_t rampLength = 0;
float rampStep = 0.0f;

} // namespace kavrin
