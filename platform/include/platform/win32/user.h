// USER32: window classes, windows, the message queue, cursor and icons, rectangles.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/virtual_keys.h"

// Window messages.
#define WM_CREATE 0x0001
// Message numbers are the Win32 ones.
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
// For key messages, wParam holds the virtual-key code from virtual_keys.h.
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
// Numbers from WM_USER up are free for the program's own messages.
#define WM_USER 0x0400

// PeekMessageA's removal flag.
#define PM_NOREMOVE 0x0000
// With PM_NOREMOVE, PeekMessageA leaves the message in the queue, so the next call sees it again.
#define PM_REMOVE 0x0001

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

// Window styles.
#define WS_POPUP 0x80000000u
// WS_POPUP gives a window with no frame or title bar. WS_VISIBLE shows it as it is created.
#define WS_VISIBLE 0x10000000u

// Show state handed to WinMain.
#define SW_SHOWDEFAULT 10

// Standard icons and cursors, loaded with a null instance.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
// IDC_ARROW shares the number 32512 with IDI_APPLICATION; which call takes it (LoadIconA or
// LoadCursorA) tells the two apart.
#define IDC_ARROW MAKEINTRESOURCEA(32512)

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// cbSize must be sizeof(WNDCLASSEXA).
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// What WM_CREATE's lParam points to.
struct CREATESTRUCTA {
    // lpCreateParams is the param handed to CreateWindowExA. cy comes before cx here, the reverse
    // of CreateWindowExA's order.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// The program's entry, which the process entry calls.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);

// RegisterClassExA returns 0 on failure.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
// WM_CREATE reaches the window procedure before CreateWindowExA returns. The result is null on
// failure.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);

// A filter range of 0 to 0 takes every message. The result is nonzero when a message was stored.
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax,
                         UINT removeMsg);
BOOL WINAPI TranslateMessage(const MSG* message);
LRESULT WINAPI DispatchMessageA(const MSG* message);
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// PostQuitMessage queues WM_QUIT, whose wParam carries exitCode.
void WINAPI PostQuitMessage(int exitCode);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ShowCursor moves a display counter up or down and returns the new count. The cursor shows while
// the count is 0 or more, so two hides need two shows.
int WINAPI ShowCursor(BOOL show);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);

// The client rectangle always starts at 0,0. ClientToScreen on its corner, then OffsetRect, give
// its place on the screen.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
