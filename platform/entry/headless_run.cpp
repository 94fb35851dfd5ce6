// RunWinMainHeadless: the program on the headless backend and a virtual clock.
#include "clock.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "platform/wave_output.h"
#include "run_win_main.h"
#include "windowing.h"

namespace platform {

int RunWinMainHeadless(const HeadlessRun& run) {
    // Clears the window, message and refused-thread state left by an earlier run before anything
    // of this run starts.
    ResetWindowing();
    ForgetRefusedThreads();
    SetHeadlessCapture(run.capture, run.frames);
    UseVirtualClock(run.startTick);
    if (run.wavPath.empty())
        SelectWaveOutput(WaveOutput::Silence);
    else
        SelectWaveOutput(WaveOutput::Capture, run.wavPath);
    // A writable empty buffer, because WinMain takes a non-const command line.
    char noArguments[] = "";
    int result = RunWinMain(HeadlessBackend(), noArguments);
    // Puts back the real clock, the device-or-silence sound output and no capture, as desktop runs
    // expect.
    UseRealClock();
    SelectWaveOutput(WaveOutput::AudioDeviceOrSilence);
    SetHeadlessCapture(nullptr);
    return result;
}

} // namespace platform
