/*
 * Installs the given backend, starts it, runs WinMain on the process's own module handle, then
 * stops the backend.
 */
#include "run_win_main.h"

namespace platform {

int RunWinMain(const Backend& backend, LPSTR commandLine) {
    UseBackend(backend);
    CurrentBackend().Start();
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    CurrentBackend().Stop();
    return result;
}

} // namespace platform
