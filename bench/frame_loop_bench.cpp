// How fast the frame loop runs headless on the virtual clock with hooks that draw nothing:
// the ceiling for the recorder's speed. "x_real_time" is virtual seconds per real second.
// And what a pass of the loop that finds nothing to do costs in real time: its "Time" is how long
// it lasts, its "CPU" the processor time it takes (the same, for a loop that never waits).
#include "platform/headless.h"
#include "platform/win32.h"
#include "shell/intro_hooks.h"

#include <benchmark/benchmark.h>

namespace {

const DWORD runLength = 1000; // one virtual second per run

} // namespace

int IntroSetup() {
    return 1;
}

int IntroFrame() {
    if (GetTickCount() >= runLength)
        PostQuitMessage(0);
    return 1;
}

int IntroShutdown() {
    return 1;
}

static void BM_OneVirtualSecondOfTheFrameLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::RunWinMainHeadless());
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneVirtualSecondOfTheFrameLoop);

// As the frame loop passes between frames: no message waits, and the tick read after finding
// none decides that no frame is due yet.
static void BM_AnIdlePassInRealTime(benchmark::State& state) {
    MSG message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        benchmark::DoNotOptimize(GetTickCount());
    }
}
BENCHMARK(BM_AnIdlePassInRealTime)->UseRealTime();

BENCHMARK_MAIN();
