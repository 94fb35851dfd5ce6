// Opens the audio device that live playback plays through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace xmplay {

// Opens the device for the player at rate; when there is none, says why in one line.
std::optional<std::string> OpenAudioDevice(std::int32_t rate);

} // namespace xmplay
