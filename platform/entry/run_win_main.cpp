#include "run_win_main.h"

namespace platform {

int RunWinMain(const Backend& backend, LPSTR commandLine) {
    UseBackend(backend);
    backend.Start();
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    backend.Stop();
    return result;
}

} // namespace platform
