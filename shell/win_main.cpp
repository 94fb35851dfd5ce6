// WinMain: the window class, the window, and the frame loop with its fixed pace.
#include "shell/frame_pace.h"
#include "shell/intro_hooks.h"
#include "shell/program_window.h"
#include "shell/screen.h"
#include "wnd_proc.h"

HWND introWindow = nullptr;
HINSTANCE introInstance = nullptr;

namespace {

const char* const className = "WINCLASS1";
const char* const windowTitle = "Kavrin DirectDraw Wrapper";
const WORD iconId = 108;
// GetTickCount at the end of the last frame (or of set-up): the frame pace counts from here.
DWORD lastFrameTick = 0;

WNDCLASSEXA IntroWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass;
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
    windowClass.lpfnWndProc = WndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCE(iconId));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCE(iconId));
    return windowClass;
}

// Takes at most one message per pass and draws a frame whenever one is due; never waits.
// Returns the quit message's code.
int RunFrameLoop(bool drawFrames) {
    MSG message;
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                break;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Unsigned, so the pace survives the tick count wrapping around.
        if (drawFrames && GetTickCount() - lastFrameTick > FramePace) {
            IntroFrame();
            lastFrameTick = GetTickCount();
        }
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXA windowClass = IntroWindowClass(instance);
    introInstance = instance;
    if (RegisterClassExA(&windowClass) == 0)
        return 0;
    HWND window = CreateWindowExA(0, className, windowTitle, WS_POPUP | WS_VISIBLE, 0, 0,
                                  ScreenWidth, ScreenHeight, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 0;
    introWindow = window;
    bool ready = IntroSetup() != 0;
    if (!ready)
        PostQuitMessage(0);
    lastFrameTick = GetTickCount();
    // After a failed set-up no frame is drawn on the half-made display while the quit comes.
    int exitCode = RunFrameLoop(ready);
    IntroShutdown();
    return exitCode;
}
