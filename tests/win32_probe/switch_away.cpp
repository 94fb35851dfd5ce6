// Takes the foreground from the intro and gives it back as a user does with Alt+Tab and the task
// bar: another program's window comes to the front, so Windows minimises the intro and its
// DirectDraw surfaces are lost; then the intro is restored and brought to the front again.
// Prints what happened; exit status 1 when the intro's window is not there.
#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK OtherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles this program's messages for a while, as any window program does.
void PumpMessages(DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

HWND OpenOtherWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = OtherWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SwitchAway";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "SwitchAway", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                           0, 320, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
}

} // namespace

int main() {
    HWND intro = FindWindowA("WINCLASS1", nullptr);
    if (intro == nullptr) {
        std::printf("switch-away: no intro window\n");
        return 1;
    }
    HWND other = OpenOtherWindow();
    SetForegroundWindow(other);
    PumpMessages(1500);
    std::printf("switch-away: another window in front: %s; the intro minimised: %s\n",
                GetForegroundWindow() == other ? "yes" : "no", IsIconic(intro) ? "yes" : "no");
    DestroyWindow(other);
    // What the task bar does when the user clicks the minimised program.
    if (IsIconic(intro))
        PostMessageA(intro, WM_SYSCOMMAND, SC_RESTORE, 0);
    SetForegroundWindow(intro);
    PumpMessages(500);
    std::printf("switch-away: the intro in front again: %s\n",
                GetForegroundWindow() == intro ? "yes" : "no");
    return 0;
}
