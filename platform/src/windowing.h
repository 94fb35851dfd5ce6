// What the USER32 stand-in's parts know of each other: window classes, windows and the
// per-thread message queues.
#pragma once

#include "platform/win32.h"
#include "platform/window_creation.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// The window procedure of a registered class (by name or atom), or null.
WNDPROC FindClassProcedure(LPCSTR className);

// The large icon of a registered class, or null.
HICON FindClassIcon(LPCSTR className);

// The settings a class was registered with (lpszClassName points at the platform's own copy).
std::optional<WNDCLASSEXA> FindClassSettings(LPCSTR className);

// What CreateWindowExA was asked for.
std::optional<WindowCreation> FindWindowCreation(HWND window);

// Called with every message DefWindowProcA receives, before it handles it, when set: the test
// library's spy. A program never sets it.
using DefWindowProcHook = void (*)(HWND, UINT, WPARAM, LPARAM);
extern std::atomic<DefWindowProcHook> defWindowProcHook;

struct WindowRecord {
    WNDPROC procedure;
    std::thread::id owner; // the thread whose queue receives the window's posted messages
    RECT frame;            // screen position and size
};

// The live window behind a handle, if any.
std::optional<WindowRecord> FindWindowRecord(HWND window);

// The large icon of the window's class (the one its title bar shows), or null.
HICON WindowIcon(HWND window);

// A window of the thread (the filter, or any when it is null) that waits to be painted, or null.
HWND WindowNeedingPaint(std::thread::id owner, HWND filter);

// The window counts as painted: no WM_PAINT comes for it any more.
void ValidateWindow(HWND window);

// Drops the posted messages of a window that is going away.
void DiscardMessagesFor(HWND window);

// True once after the calling thread's PeekMessageA found nothing, or only a WM_PAINT, and
// nothing was posted since.
bool ConsumeEmptyPeek();

// Forgets the classes, windows, queued messages and the cursor count, as at process start,
// so that WinMain can run again in the same process (tests).
void ResetWindowing();
void ForgetWindowClasses();
void ForgetWindows();
void ForgetMessages();
void ResetCursor();

} // namespace platform
