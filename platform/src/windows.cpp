// Windows: creation (WM_CREATE), destruction (WM_DESTROY) and their client area.
#include "faults.h"
#include "platform/backend.h"
#include "windowing.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// One entry per live handle. `destroying` makes a second DestroyWindow return FALSE, including one
// made from inside the window's own WM_DESTROY. `needsPaint` is set only by CreateWindowExA for a
// visible window.
struct Window {
    platform::WindowRecord record;
    platform::WindowCreation creation;
    bool destroying = false;
    bool needsPaint = false; // shown and not painted since: WM_PAINT comes until it is
};

std::mutex windowsMutex;
std::map<HWND, Window> windows;
std::uintptr_t nextHandle = 0x10010; // handles are never reused, so a stale one stays invalid

HWND AddWindow(const platform::WindowRecord& record, const platform::WindowCreation& creation) {
    std::lock_guard lock(windowsMutex);
    HWND handle = reinterpret_cast<HWND>(nextHandle);
    // Handles go up by 0x10 per window: the first is 0x10010 and the second 0x10020. A std::map
    // keyed by them therefore iterates in order of creation.
    nextHandle += 0x10;
    // Both flags start false.
    windows[handle] = {record, creation};
    return handle;
}

// Marks the window as going away; false when it is not a window or already going.
bool BeginDestroy(HWND window) {
    std::lock_guard lock(windowsMutex);
    auto found = windows.find(window);
    if (found == windows.end() || found->second.destroying)
        return false;
    found->second.destroying = true;
    return true;
}

// One part of a live window, copied under the lock.
template <typename Part> std::optional<Part> CopyOfWindowPart(HWND window, Part Window::*part) {
    std::lock_guard lock(windowsMutex);
    auto found = windows.find(window);
    if (found == windows.end())
        return std::nullopt;
    // A copy is returned, so the caller may use it after the lock is released, even if the window
    // is removed meanwhile.
    return found->second.*part;
}

// Does nothing for a handle that is not in the map, so ValidateWindow on a destroyed window has no
// effect.
void SetNeedsPaint(HWND window, bool needsPaint) {
    std::lock_guard lock(windowsMutex);
    auto found = windows.find(window);
    if (found != windows.end())
        found->second.needsPaint = needsPaint;
}

void RemoveWindow(HWND window) {
    std::lock_guard lock(windowsMutex);
    windows.erase(window);
}

} // namespace

namespace platform {

std::optional<WindowRecord> FindWindowRecord(HWND window) {
    return CopyOfWindowPart(window, &Window::record);
}

std::optional<WindowCreation> FindWindowCreation(HWND window) {
    return CopyOfWindowPart(window, &Window::creation);
}

HICON WindowIcon(HWND window) {
    auto creation = CopyOfWindowPart(window, &Window::creation);
    return creation && !creation->className.empty() ? FindClassIcon(creation->className.c_str())
                                                    : nullptr;
}

// The first match in handle order is the earliest-created window of `owner` that still needs
// paint. A null filter accepts any of that thread's windows.
HWND WindowNeedingPaint(std::thread::id owner, HWND filter) {
    std::lock_guard lock(windowsMutex);
    for (const auto& [handle, window] : windows)
        if (window.needsPaint && window.record.owner == owner &&
            (filter == nullptr || filter == handle))
            return handle;
    return nullptr;
}

void ValidateWindow(HWND window) {
    SetNeedsPaint(window, false);
}

// Clears the map without sending WM_DESTROY or telling the backend.
void ForgetWindows() {
    std::lock_guard lock(windowsMutex);
    windows.clear();
}

} // namespace platform

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    // Checked before anything else, so a test can make creation fail before a handle is allocated.
    if (platform::CallFails("CreateWindowExA"))
        return nullptr;
    WNDPROC procedure = platform::FindClassProcedure(className);
    // An unregistered class yields no procedure. A zero width or height is allowed.
    if (procedure == nullptr || width < 0 || height < 0)
        return nullptr;
    // For example, x=10, y=20, width=640, height=480 gives the frame {10, 20, 650, 500}.
    RECT frame = {x, y, x + width, y + height};
    // A class given as an integer atom stores an empty name, so WindowIcon returns nullptr for
    // such a window.
    std::string name = IS_INTRESOURCE(className) ? "" : className;
    // The window is added before WM_CREATE, so calls the procedure makes on the handle during
    // creation find it.
    HWND window = AddWindow({procedure, std::this_thread::get_id(), frame},
                            {exStyle, name, windowName ? windowName : "", style, frame});
    // Members are in CREATESTRUCTA order: lpCreateParams, hInstance, hMenu, hwndParent, cy, cx, y,
    // x, style, lpszName, lpszClass, dwExStyle.
    CREATESTRUCTA create = {
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // A WM_CREATE result of -1 aborts creation. The window still gets WM_DESTROY through
    // DestroyWindow before null is returned.
    if (procedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    // Only windows created with WS_VISIBLE are opened in the backend and queued for WM_PAINT.
    if (style & WS_VISIBLE) {
        platform::CurrentBackend().OpenWindow(window, windowName ? windowName : "", width, height);
        SetNeedsPaint(window, true);
    }
    return window;
}

BOOL WINAPI DestroyWindow(HWND window) {
    auto record = platform::FindWindowRecord(window);
    if (!record || !BeginDestroy(window))
        return FALSE;
    // The window still exists while it handles its WM_DESTROY.
    record->procedure(window, WM_DESTROY, 0, 0);
    // The entry is removed only after the procedure returns from WM_DESTROY.
    RemoveWindow(window);
    platform::DiscardMessagesFor(window);
    platform::CurrentBackend().CloseWindow(window);
    return TRUE;
}

// Stays TRUE while the window is being destroyed, including during its WM_DESTROY.
BOOL WINAPI IsWindow(HWND window) {
    return platform::FindWindowRecord(window) ? TRUE : FALSE;
}

// Pop-up windows have no frame: the client area is the whole window.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    // The frame {10, 20, 650, 500} gives the client rect {0, 0, 640, 480}.
    auto record = platform::FindWindowRecord(window);
    if (!record || rect == nullptr)
        return FALSE;
    *rect = {0, 0, record->frame.right - record->frame.left,
             record->frame.bottom - record->frame.top};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    auto record = platform::FindWindowRecord(window);
    if (!record || point == nullptr)
        return FALSE;
    // With frame origin (10, 20), client point (5, 5) becomes (15, 25).
    point->x += record->frame.left;
    point->y += record->frame.top;
    return TRUE;
}
