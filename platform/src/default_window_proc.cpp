// DefWindowProcA: what a window does with the messages its procedure passes on.
#include "platform/testing/window_spy.h"
#include "platform/win32.h"
#include "windowing.h"

namespace {

platform::testing::DefWindowProcSpy spy;

} // namespace

namespace platform::testing {

void SpyOnDefWindowProc(DefWindowProcSpy newSpy) {
    spy = std::move(newSpy);
}

} // namespace platform::testing

// WM_CLOSE destroys the window (which sends WM_DESTROY); WM_PAINT paints it (with nothing, as
// no program here draws through GDI), so no WM_PAINT follows; nothing else needs doing here.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (spy)
        spy(window, message, wParam, lParam);
    if (message == WM_CLOSE)
        DestroyWindow(window);
    if (message == WM_PAINT)
        platform::ValidateWindow(window);
    return 0;
}
