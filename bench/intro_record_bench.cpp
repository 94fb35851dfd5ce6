// How fast the whole intro records: the real show and its music, headless on the virtual clock,
// every frame converted as intro-record converts it for a video. "x_real_time" is intro seconds
// per second of processor time of all the process's threads (the recorder should reach 100).
#include "platform/headless.h"
#include "platform/win32.h"
#include "shell/shell_globals.h"
#include "yuv_planes.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int framesPerRun = 385; // ten seconds of the show, a frame every 26 ms
constexpr double secondsPerRun = framesPerRun * 0.026;

void BM_TenSecondsOfTheIntro(benchmark::State& state) {
    for (auto _ : state) {
        int frames = 0;
        YuvPlanes planes;
        platform::HeadlessRun run;
        run.capture = [&frames, &planes](const platform::Frame& frame) {
            ConvertToYuv420(frame, planes);
            benchmark::DoNotOptimize(planes.y.data());
            if (++frames == framesPerRun)
                PostMessageA(introWindow, WM_KEYDOWN, VK_ESCAPE, 0);
        };
        benchmark::DoNotOptimize(platform::RunWinMainHeadless(run));
    }
    state.counters["x_real_time"] = benchmark::Counter(
        secondsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenSecondsOfTheIntro)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
