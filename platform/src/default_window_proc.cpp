// DefWindowProcA: what a window does with the messages its procedure passes on.
#include "platform/win32.h"
#include "windowing.h"

namespace platform {

std::atomic<DefWindowProcHook> defWindowProcHook{nullptr};

} // namespace platform

// WM_CLOSE destroys the window (which sends WM_DESTROY); WM_PAINT paints it (with nothing, as
// no program here draws through GDI), so no WM_PAINT follows; nothing else needs doing here.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto hook = platform::defWindowProcHook.load(std::memory_order_relaxed))
        hook(window, message, wParam, lParam);
    if (message == WM_CLOSE)
        DestroyWindow(window);
    if (message == WM_PAINT)
        platform::ValidateWindow(window);
    return 0;
}
