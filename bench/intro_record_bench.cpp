// How fast the whole intro records: the real show and its music, headless on the virtual clock,
// every frame converted as intro-record converts it for a video. "x_real_time" is intro seconds
// per second of processor time of all the process's threads (the recorder should reach 100).
#include "platform/headless.h"
#include "shell/frame_pace.h"
#include "yuv_planes.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int FramesPerRun = 385; // ten seconds of the show
constexpr double SecondsPerRun = FramesPerRun * FrameInterval / 1000.0;

void BM_TenSecondsOfTheIntro(benchmark::State& state) {
    for (auto _ : state) {
        YuvPlanes planes;
        platform::HeadlessRun run;
        run.frames = FramesPerRun;
        run.capture = [&planes](const platform::Frame& frame) {
            ConvertToYuv420(frame, planes);
            benchmark::DoNotOptimize(planes.y.data());
        };
        benchmark::DoNotOptimize(platform::RunWinMainHeadless(run));
    }
    state.counters["x_real_time"] = benchmark::Counter(
        SecondsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenSecondsOfTheIntro)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
