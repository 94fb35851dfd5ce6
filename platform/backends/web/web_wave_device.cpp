// The page's AudioWorklet as a wave device. The worklet (wave_worklet.js) reads the looping
// buffer straight from the shared memory and counts what it has played in the block below;
// the only lock between the two is the order of the atomic writes.
#include "wave_device.h"
#include "wave_mapper.h"
#include "web_audio.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace {

// Shared with the worklet, which knows these offsets: the loop's fields are written before
// generation moves on, and the worklet reads them after it sees the new generation.
struct WorkletShared {
    std::atomic<std::uint32_t> generation; // one more for each Play
    std::atomic<std::uint32_t> playing;    // 1 between Play and Stop
    std::atomic<std::uint32_t> data;       // the loop's address in the memory
    std::atomic<std::uint32_t> length;     // bytes
    std::atomic<std::uint32_t> loops;
    std::uint32_t unused;
    // Written by the worklet only: the low 16 bits of the generation it plays in the top 16
    // bits, the bytes it has played of that loop below. One word, so that a count is never
    // taken for the loop that replaced it.
    std::atomic<std::uint64_t> played;
};
static_assert(offsetof(WorkletShared, played) == 24, "the worklet writes the count at byte 24");

constexpr int generationShift = 48;

// One device for the page, never freed: the worklet may still look at it after Close.
WorkletShared shared;
std::atomic<bool> open{false};

WorkletShared& Device(void* device) {
    return *static_cast<WorkletShared*>(device);
}

void* Open(const platform::WaveFormat& format, const std::string&, std::string& why) {
    if (format.channels != 2 || format.frameBytes != 4) {
        why = "no audio device: the page plays 16-bit stereo only";
        return nullptr;
    }
    if (open.exchange(true)) {
        why = "no audio device: the page's audio is already open";
        return nullptr;
    }
    shared.playing.store(0);
    int started = MAIN_THREAD_EM_ASM_INT({ return Module.webPage.attachAudio($0, $1); }, &shared,
                                         format.rate);
    if (started == 0) {
        open.store(false);
        why = "no audio device: the page's audio is not running at the format's rate";
        return nullptr;
    }
    return &shared;
}

void Close(void* device) {
    Device(device).playing.store(0);
    open.store(false);
}

void Play(void* device, const platform::WaveLoop& loop) {
    WorkletShared& worklet = Device(device);
    worklet.playing.store(0);
    worklet.data.store(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(loop.data)));
    worklet.length.store(loop.length);
    worklet.loops.store(loop.loops);
    worklet.playing.store(1);
    worklet.generation.fetch_add(1);
}

void Stop(void* device) {
    Device(device).playing.store(0);
}

// 0 until the worklet has started the latest loop.
std::uint64_t PlayedBytes(void* device) {
    WorkletShared& worklet = Device(device);
    std::uint64_t played = worklet.played.load();
    std::uint64_t generation = worklet.generation.load() & 0xFFFF;
    if (played >> generationShift != generation)
        return 0;
    return played & ((std::uint64_t{1} << generationShift) - 1);
}

const platform::WaveDevice webAudio = {
    .name = "web",
    .Open = Open,
    .Close = Close,
    .Play = Play,
    .Stop = Stop,
    .PlayedBytes = PlayedBytes,
};

} // namespace

namespace platform {

void UseWebAudio() {
    UseAudioDevice(&webAudio);
}

} // namespace platform
