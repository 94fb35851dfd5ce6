// xmplay's rendering to WAV: the first 20 seconds of each corpus module, in frames of sound per
// second of CPU, with the same path as "xmplay -o" (the file is /dev/null). bench/compare-renderers
// sets whole songs against other players.
#include "player/kavrin_player.h"
#include "render_to_wav.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace xmplay;

constexpr std::int32_t Rate = 44100;
constexpr std::int64_t Frames = 20 * Rate;

void RenderModule(benchmark::State& state, const std::string& path) {
    std::unique_ptr<kavrin_song, void (*)(kavrin_song*)> song(
        kavrin_load_file(path.c_str(), nullptr), kavrin_free);
    if (!song) {
        state.SkipWithError("the module does not load");
        return;
    }
    const RenderProgress ignore = [](std::int64_t, const kavrin_position&) {};
    for (auto _ : state)
        RenderToWav(song.get(), Rate, {.frameLimit = Frames, .stopAtSongEnd = false}, "/dev/null",
                    ignore);
    state.SetItemsProcessed(state.iterations() * Frames);
}

// One benchmark per corpus module, in name order.
const bool registered = [] {
    std::vector<std::filesystem::path> modules;
    for (const auto& entry : std::filesystem::directory_iterator(CORPUS_DIR)) {
        if (entry.path().extension() == ".xm")
            modules.push_back(entry.path());
    }
    std::sort(modules.begin(), modules.end());
    for (const auto& module : modules)
        benchmark::RegisterBenchmark(("Render/" + module.filename().string()).c_str(), RenderModule,
                                     module.string())
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
