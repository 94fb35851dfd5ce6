// webplay: the player library for a web page that plays any dropped module through the page's
// worklet, and for checks under node that render a module as xmplay -o does. The page calls
// these functions from its main thread; the fill thread renders on a worker.
#include "audio_output.h"
#include "engine.h"
#include "platform/wave_output.h"
#include "player/player.h"
#include "player/resource_file.h"
#include "song_memory.h"
#include "song_position.h"
#include "song_renderer.h"
#include "web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

// The page's player reaches into the player's internals (its file callbacks over memory, the tick
// and the device position); moving it onto the host API is still to do.
using namespace kavrin;

namespace {

constexpr std::int32_t rate = 44100;

std::vector<std::uint8_t> moduleBytes;
Song* playing = nullptr;

// A MemoryFile over the module's bytes reads, seeks and closes like the resource-backed one.
void* OpenModuleBytes(const char*) {
    auto* file = static_cast<MemoryFile*>(std::calloc(1, sizeof(MemoryFile)));
    if (file != nullptr) {
        file->data = moduleBytes.data();
        file->size = static_cast<std::int32_t>(moduleBytes.size());
    }
    return file;
}

void ServeModuleBytes() {
    SetFileCallbacks(OpenModuleBytes, ResourceClose, ResourceRead, ResourceSeek, ResourceTell);
}

Song* LoadModule(const std::uint8_t* bytes, std::int32_t size) {
    moduleBytes.assign(bytes, bytes + std::max(size, 0));
    ServeModuleBytes();
    return SongLoad("dropped.xm", nullptr);
}

// Where each tick starts in the output, so that the page shows the row being heard rather than
// the one being rendered up to two seconds ahead.
struct TickStart {
    std::int64_t frame;
    std::int32_t order;
    std::int32_t pattern;
    std::int32_t row;
    std::int32_t rows; // in the pattern
};

// More than the buffer's two seconds hold at any tempo (at most about 100 ticks a second), also
// when the page stops asking, as a hidden tab does.
constexpr std::size_t maxTicksKept = 4096;

std::mutex ticksMutex;
std::deque<TickStart> ticks;
std::int64_t renderedFrames = 0;

void NoteTick(Song* song) {
    SongTick(song);
    std::lock_guard lock(ticksMutex);
    ticks.push_back({renderedFrames, song->orderPosition, song->orders[song->orderPosition],
                     song->row, CurrentPatternRows(*song)});
    if (ticks.size() > maxTicksKept)
        ticks.pop_front();
    renderedFrames += song->samplesPerTick;
}

void ForgetTicks() {
    std::lock_guard lock(ticksMutex);
    ticks.clear();
    renderedFrames = 0;
}

std::int64_t FramesPlayed() {
    MMTIME time{};
    time.wType = TIME_BYTES;
    waveOutGetPosition(waveOut, &time, sizeof time);
    return time.u.cb / 4;
}

} // namespace

extern "C" {

// Opens the page's worklet as the audio device; 0 when it is not running at the player's rate.
EMSCRIPTEN_KEEPALIVE int WebPlayOpen() {
    ServeModuleBytes(); // the player opens no device without its file callbacks
    platform::UseWebAudio();
    platform::SelectWaveOutput(platform::WaveOutput::AudioDeviceOnly);
    return SoundInit(rate, 0);
}

// Stops what plays and plays the module in bytes from its start; 0 when it is no module the
// player can play, and then nothing plays.
EMSCRIPTEN_KEEPALIVE int WebPlayStart(const std::uint8_t* bytes, std::int32_t size) {
    SongFree(playing);
    playing = LoadModule(bytes, size);
    if (playing == nullptr)
        return 0;
    ForgetTicks();
    playing->tickCallback = NoteTick;
    return SongPlay(playing);
}

// What is heard now: order position, pattern, row and the pattern's rows, and the song's length
// in order positions, into position[0..4]; 0 while nothing plays.
EMSCRIPTEN_KEEPALIVE int WebPlayPosition(std::int32_t* position) {
    if (playing == nullptr)
        return 0;
    std::int64_t played = FramesPlayed();
    std::lock_guard lock(ticksMutex);
    while (ticks.size() > 1 && ticks[1].frame <= played)
        ticks.pop_front();
    if (ticks.empty())
        return 0;
    position[0] = ticks.front().order;
    position[1] = ticks.front().pattern;
    position[2] = ticks.front().row;
    position[3] = ticks.front().rows;
    position[4] = OrderCount(*playing);
    return 1;
}

// Renders the first frameCount stereo frames of the module into pcm, block after block from its
// first frame as the audio output renders them; 0 when it is no module the player can play.
EMSCRIPTEN_KEEPALIVE int WebPlayRender(const std::uint8_t* bytes, std::int32_t size,
                                       std::int16_t* pcm, std::int32_t frameCount) {
    Song* song = LoadModule(bytes, size);
    if (song == nullptr)
        return 0;
    SetOutputFormat(rate);
    SongResetPlayState(song);
    std::vector<float> mix(2 * static_cast<std::size_t>(blockFrames));
    std::vector<std::int16_t> block(2 * static_cast<std::size_t>(blockFrames));
    for (std::int32_t done = 0; done < frameCount; done += blockFrames) {
        SongRender(song, mix.data(), block.data(), blockFrames);
        std::int32_t frames = std::min(blockFrames, frameCount - done);
        std::copy_n(block.data(), 2 * frames, pcm + 2 * static_cast<std::size_t>(done));
    }
    SongFreeData(song);
    return 1;
}

} // extern "C"
