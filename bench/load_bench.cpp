// Loading a module, as xmplay does it: the file read into memory, the Song built from it, and the
// Song released again. Per corpus module and the intro's own module, two ways:
// - Load/NAME loads and frees it over and over in this process, so that what the allocator keeps
//   from one load to the next (or gives back to the system) weighs in;
// - FirstLoad/NAME runs load_once, which loads it once in a fresh process, as a player starting
//   on it does: its time is the processor time of that load alone.
// "ms/MB" is the time of one load per MB of module.
#include "player/kavrin_player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void ReportPerMegabyte(benchmark::State& state, const std::string& path) {
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["ms/MB"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (static_cast<double>(bytes) / 1e6) / 1e3,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LoadModule(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        kavrin_song* song = kavrin_load_file(path.c_str(), nullptr);
        if (song == nullptr) {
            state.SkipWithError("the module does not load");
            return;
        }
        kavrin_free(song);
    }
    ReportPerMegabyte(state, path);
}

void LoadModuleInAFreshProcess(benchmark::State& state, const std::string& path) {
    const std::string command = std::string("'") + LOAD_ONCE + "' '" + path + "'";
    for (auto _ : state) {
        long long nanoseconds = -1;
        FILE* run = popen(command.c_str(), "r");
        if (run != nullptr && std::fscanf(run, "%lld", &nanoseconds) != 1)
            nanoseconds = -1;
        if (run == nullptr || pclose(run) != 0 || nanoseconds < 0) {
            state.SkipWithError("load_once failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
    }
    ReportPerMegabyte(state, path);
}

// The benchmarks of each module, in name order.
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
    for (const auto& module : modules)
        benchmark::RegisterBenchmark(("FirstLoad/" + module.filename().string()).c_str(),
                                     LoadModuleInAFreshProcess, module.string())
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(50);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
