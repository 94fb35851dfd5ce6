#include "wnd_proc.h"

#include "shell/program_window.h"

// Esc ends the program in two steps: the posted WM_DESTROY comes back through the loop, and its
// handling posts the quit message. The window itself is left to go with the process.
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        // Not painted and not validated: every picture goes through DirectDraw.
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            PostMessageA(introWindow, WM_DESTROY, 0, 0);
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
