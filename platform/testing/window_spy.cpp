// The spy on DefWindowProcA, behind the platform's hook.
#include "platform/testing/window_spy.h"

#include "windowing.h"

namespace {

platform::testing::DefWindowProcSpy spy;

void CallSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    spy(window, message, wParam, lParam);
}

} // namespace

namespace platform::testing {

void SpyOnDefWindowProc(DefWindowProcSpy newSpy) {
    spy = std::move(newSpy);
    platform::defWindowProcHook.store(spy ? CallSpy : nullptr, std::memory_order_relaxed);
}

} // namespace platform::testing
