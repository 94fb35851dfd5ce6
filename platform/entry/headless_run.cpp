// RunWinMainHeadless: the program on the headless backend and a virtual clock.
#include "headless_backend.h"
#include "platform/clock.h"
#include "run_win_main.h"
#include "windowing.h"

namespace platform {

int RunWinMainHeadless(const HeadlessRun& run) {
    ResetWindowing();
    SetHeadlessCapture(run.capture);
    UseVirtualClock(run.startTick);
    char noArguments[] = "";
    int result = RunWinMain(HeadlessBackend(), noArguments);
    UseRealClock();
    SetHeadlessCapture(nullptr);
    return result;
}

} // namespace platform
