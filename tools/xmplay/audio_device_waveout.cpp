// The system's default wave-output device, which the wave mapper opens.
#include "audio_device.h"

#include "player/player.h"

namespace xmplay {

std::optional<std::string> OpenAudioDevice(std::int32_t rate) {
    if (!SoundInit(rate, 0))
        return "no audio device: the wave mapper cannot open one";
    return std::nullopt;
}

} // namespace xmplay
