// A host whose own globals have the names the player uses inside, and that stands in for some
// Win32 calls itself, as a ported game does: it links against the player and plays, through the
// device the player drives and through the host API.
#include <player/kavrin_player.h>
#include <player/player.h>
#ifdef WITH_SDL2_AUDIO
#include <kavrin_sdl2_audio.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

int channels = 2;
int voices[64];
int mixing = 1;
int outputRate = 48000;
void* currentSong = nullptr;
int waveOut = 7;

int ReadU8(int value) {
    return value & 0xFF;
}

// The host's own Win32 stand-ins, with the names and types of the player's platform: they must
// not clash with the player's, nor take their place inside the player.
struct HWAVEOUT__;
struct WAVEFORMATEX;
int hostSleeps = 0;

int CloseHandle(void*) {
    return 1;
}

void Sleep(unsigned) {
    ++hostSleeps;
}

unsigned waveOutOpen(HWAVEOUT__**, unsigned, const WAVEFORMATEX*, unsigned long, unsigned long,
                     unsigned) {
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: host_globals MODULE.xm\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<char> module{std::istreambuf_iterator<char>(file), {}};

    // Through the device the player drives (silent where there is no audio device).
#ifdef WITH_SDL2_AUDIO
    kavrin_use_sdl2_audio();
#endif
    kavrin_serve_memory(module.data(), module.size());
    if (!SoundInit(44100, 0))
        return 1;
    Song* song = SongLoad(argv[1], nullptr);
    if (song == nullptr || !SongPlay(song))
        return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kavrin_position heard{};
    int playing = kavrin_audible_position(&heard);
    kavrin_stop_now();
    SongFree(song);
    SoundClose();

    // Into a buffer of its own.
    kavrin_song* rendered = kavrin_load_memory(module.data(), module.size(), nullptr);
    if (rendered == nullptr || kavrin_start(rendered, outputRate) != KAVRIN_OK)
        return 1;
    std::vector<short> frames(2 * 48000);
    long count = kavrin_render_int16(rendered, frames.data(), 48000);
    int peak = 0;
    for (short value : frames)
        peak = std::max(peak, value < 0 ? -value : +value);
    kavrin_free(rendered);

    // The player's fill thread slept meanwhile: in its own Sleep, never in this one.
    Sleep(1);
    bool ownWin32 = hostSleeps == 1 && CloseHandle(nullptr) == 1 &&
                    waveOutOpen(nullptr, 0, nullptr, 0, 0, 0) == 1;
    bool sameVersion = kavrin_version() == KAVRIN_VERSION;
    std::printf(
        "player %s (%s): device: %s at %.2f s; rendered %ld frames, peak %d; the host's own "
        "globals: %d %d %d %d %d %d; its own Win32: Sleep called %d times\n",
        KAVRIN_VERSION_STRING, sameVersion ? "as its headers" : "other",
        playing ? "played" : "silent", heard.seconds, count, peak, channels, voices[0], mixing,
        outputRate, waveOut, ReadU8(0x1FF), hostSleeps);
    return playing && count == 48000 && peak > 0 && ownWin32 && sameVersion ? 0 : 1;
}
