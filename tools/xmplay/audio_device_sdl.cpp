// SDL's audio device, through the platform's wave mapper.
#include "audio_device.h"

#include "platform/wave_output.h"
#include "player/player.h"
#include "sdl_audio_loader.h"

namespace xmplay {

std::optional<std::string> OpenAudioDevice(std::int32_t rate) {
    std::string why;
    if (!UseSdlAudio(why))
        return why;
    platform::SelectWaveOutput(platform::WaveOutput::AudioDeviceOnly);
    if (!SoundInit(rate, 0))
        return platform::WaveOutputProblem();
    return std::nullopt;
}

} // namespace xmplay
