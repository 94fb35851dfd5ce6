// libFuzzer target: any bytes as an XM module. What loads must keep the Song's limits and then play
// through the engine and the mixer; the sanitizers watch every access. It drives the engine
// directly, not through the host API, to hold each input to a budget of ticks.
#include "engine.h"
#include "input_limit.h"
#include "memory_module.h"
#include "song_limits.h"
#include "song_memory.h"
#include "song_playback.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kavrin;
using namespace testsupport;

namespace {

// The lowest rate the programs offer: it takes the fewest frames per tick, and a voice passes its
// sample's loop points most often per frame mixed.
constexpr std::int32_t FuzzRate = 8000;
// A second at that rate: 50 ticks at the default tempo.
constexpr std::int32_t FuzzFrames = FuzzRate;
// The engine's work per input. A header's tempo is played as stored, so a fast one would tick on
// nearly every frame; past the budget the voices play on to the end without the engine.
constexpr int TickBudget = 100;

int ticksLeft = 0;

void BudgetedTick(Song* song) {
    if (ticksLeft == 0)
        return;
    SongTick(song);
    if (--ticksLeft == 0)
        song->samplesPerTick = FuzzFrames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, MaxFuzzInputBytes);
    Song* song = LoadModuleFromMemory(data, size);
    if (song == nullptr)
        return 0;
    std::string violation = SongLimitViolation(song);
    if (!violation.empty()) {
        std::fprintf(stderr, "loaded song breaks a limit: %s\n", violation.c_str());
        std::abort();
    }
    ticksLeft = TickBudget;
    song->tickCallback = BudgetedTick;
    RenderSongFrames(song, FuzzFrames, FuzzRate);
    SongFreeData(song);
    return 0;
}
