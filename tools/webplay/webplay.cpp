// webplay: the player library for a web page that plays any dropped module through the page's
// worklet, and for checks under node that render a module as xmplay -o does. The page calls
// these functions from its main thread; the fill thread renders on a worker. It uses the player
// as any program that embeds it does: the classic API to play, the host API for the rest.
#include "platform/wave_output.h"
#include "player/kavrin_player.h"
#include "player/player.h"
#include "player/song.h"
#include "web_audio.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t rate = 44100;

std::vector<std::uint8_t> moduleBytes; // what the player loads the playing song from
Song* playing = nullptr;

// Rows of pattern `pattern`; 0 for one the module does not have.
std::int32_t PatternRows(const Song& song, int pattern) {
    return pattern >= 0 && pattern < song.patternCount ? song.patterns[pattern].rows : 0;
}

} // namespace

extern "C" {

// Opens the page's worklet as the audio device; 0 when it is not running at the player's rate.
EMSCRIPTEN_KEEPALIVE int WebPlayOpen() {
    kavrin_serve_memory(nullptr, 0); // the player opens no device without its file callbacks
    platform::UseWebAudio();
    platform::SelectWaveOutput(platform::WaveOutput::AudioDeviceOnly);
    return SoundInit(rate, 0);
}

// Stops what plays and plays the module in bytes from its start; 0 when it is no module the
// player can play, and then nothing plays.
EMSCRIPTEN_KEEPALIVE int WebPlayStart(const std::uint8_t* bytes, std::int32_t size) {
    SongFree(playing);
    moduleBytes.assign(bytes, bytes + (size > 0 ? size : 0));
    kavrin_serve_memory(moduleBytes.data(), moduleBytes.size());
    playing = SongLoad("dropped.xm", nullptr);
    if (playing == nullptr)
        return 0;
    playing->profile = ProfileFt2; // music dropped on the page plays as FastTracker 2 plays it
    return SongPlay(playing);
}

// What is heard now: order position, pattern, row and the pattern's rows, and the song's length
// in order positions, into position[0..4]; 0 while nothing plays.
EMSCRIPTEN_KEEPALIVE int WebPlayPosition(std::int32_t* position) {
    kavrin_position heard{};
    if (playing == nullptr || !kavrin_audible_position(&heard))
        return 0;
    position[0] = heard.order;
    position[1] = heard.pattern;
    position[2] = heard.row;
    position[3] = PatternRows(*playing, heard.pattern);
    position[4] = playing->songLength;
    return 1;
}

// Renders the first frameCount stereo frames of the module into pcm, on past the song's end as
// the module says; 0 when it is no module the player can play.
EMSCRIPTEN_KEEPALIVE int WebPlayRender(const std::uint8_t* bytes, std::int32_t size,
                                       std::int16_t* pcm, std::int32_t frameCount) {
    kavrin_song* song = kavrin_load_memory(bytes, size > 0 ? size : 0, nullptr);
    if (song == nullptr)
        return 0;
    kavrin_set_looping(song, 1);
    long done = 0;
    if (kavrin_start(song, rate) == KAVRIN_OK) {
        while (done < frameCount) {
            long got = kavrin_render_int16(song, pcm + 2 * done, frameCount - done);
            if (got <= 0)
                break;
            done += got;
        }
    }
    kavrin_free(song);
    return done == frameCount ? 1 : 0;
}

} // extern "C"
