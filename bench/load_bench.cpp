// Loading a module, as xmplay does it: the file read into memory, the Song built from it, and the
// Song released again. One benchmark per corpus module and for the intro's own module; the bytes
// per second give the load time per MB.
#include "player/kavrin_player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void LoadModule(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        kavrin_song* song = kavrin_load_file(path.c_str(), nullptr);
        if (song == nullptr) {
            state.SkipWithError("the module does not load");
            return;
        }
        kavrin_free(song);
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    // Milliseconds per MB of module, from the CPU time of one load.
    state.counters["ms/MB"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (static_cast<double>(bytes) / 1e6) / 1e3,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One benchmark per module, in name order.
const bool registered = [] {
    std::vector<std::filesystem::path> modules;
    for (const auto& entry : std::filesystem::directory_iterator(CORPUS_DIR)) {
        if (entry.path().extension() == ".xm")
            modules.push_back(entry.path());
    }
    std::sort(modules.begin(), modules.end());
    modules.emplace_back(INTRO_MODULE);
    for (const auto& module : modules)
        benchmark::RegisterBenchmark(("Load/" + module.filename().string()).c_str(), LoadModule,
                                     module.string())
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
