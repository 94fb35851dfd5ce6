// The SDL2 audio device as a wave device: SDL's callback copies from the looping buffer and
// counts what it has taken, which is the position the waveOut functions report.
#include "sdl2_audio.h"
#include "wave_device.h"
#include "wave_mapper.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace {

struct Sdl2Audio {
    SDL_AudioDeviceID id = 0;
    Uint8 silence = 0;
    // Written under SDL's device lock; the callback runs under it.
    platform::WaveLoop loop{};
    std::uint64_t totalBytes = 0;
    bool playing = false;
    std::uint64_t played = 0;
};

Sdl2Audio& Device(void* device) {
    return *static_cast<Sdl2Audio*>(device);
}

void Fill(void* userData, Uint8* stream, int length) {
    Sdl2Audio& audio = Device(userData);
    auto wanted = static_cast<std::uint64_t>(length);
    std::uint64_t end = audio.played;
    if (audio.playing)
        end = std::max(end, std::min(audio.played + wanted, audio.totalBytes));
    platform::ReadLoop(audio.loop, audio.played, end,
                       [&stream](const std::uint8_t* bytes, std::uint64_t count) {
                           std::memcpy(stream, bytes, count);
                           stream += count;
                       });
    std::memset(stream, audio.silence, wanted - (end - audio.played));
    audio.played = end;
}

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA writes lines of its own to standard error; the one line the program
// means to write, saying that there is no device, is the mapper's.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr)
        return;
    using MessageHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler =
        reinterpret_cast<int (*)(MessageHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr)
        setHandler(IgnoreAlsaMessage);
    dlclose(alsa);
}

void* Open(const platform::WaveFormat& format, const std::string&, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    QuietAlsa();
    auto* audio = new Sdl2Audio;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.rate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 512; // about 12 ms at 44100 Hz: a position finer than a 20 ms block
    wanted.callback = Fill;
    wanted.userdata = audio;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to what the hardware takes.
    audio->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio->id == 0) {
        why = std::string("no audio device: ") + SDL_GetError();
        delete audio;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->silence = obtained.silence;
    SDL_PauseAudioDevice(audio->id, 0);
    return audio;
}

void Close(void* device) {
    Sdl2Audio& audio = Device(device);
    SDL_CloseAudioDevice(audio.id);
    delete &audio;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Play(void* device, const platform::WaveLoop& loop) {
    Sdl2Audio& audio = Device(device);
    SDL_LockAudioDevice(audio.id);
    audio.loop = loop;
    audio.totalBytes = std::uint64_t{loop.length} * loop.loops;
    audio.played = 0;
    audio.playing = true;
    SDL_UnlockAudioDevice(audio.id);
}

void Stop(void* device) {
    Sdl2Audio& audio = Device(device);
    SDL_LockAudioDevice(audio.id);
    audio.playing = false;
    SDL_UnlockAudioDevice(audio.id);
}

// Taking the device's lock also orders the player's writes into the loop before the callback's
// next reads of it, and the callback's reads before the player's next writes.
std::uint64_t PlayedBytes(void* device) {
    Sdl2Audio& audio = Device(device);
    SDL_LockAudioDevice(audio.id);
    std::uint64_t played = audio.played;
    SDL_UnlockAudioDevice(audio.id);
    return played;
}

const platform::WaveDevice sdl2Audio = {
    .name = "sdl2",
    .Open = Open,
    .Close = Close,
    .Play = Play,
    .Stop = Stop,
    .PlayedBytes = PlayedBytes,
};

} // namespace

namespace platform {

void UseSdl2Audio() {
    UseAudioDevice(&sdl2Audio);
}

} // namespace platform
