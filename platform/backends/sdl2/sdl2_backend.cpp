// The SDL2 backend: the program's window full screen or in a window (Alt+Enter and F11 switch),
// the presented picture scaled into it as INTRO_SCALE says, keys as Windows virtual-key messages.
// Pictures are shown on a thread of their own that waits for the display's refresh, so that
// neither tearing nor that wait touches the frame loop's pace.
#include "sdl2_backend.h"

#include "icon_pixels.h"
#include "present_thread.h"
#include "sdl2_scaling.h"
#include "windowing.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

namespace {

struct Sdl2Screen {
    bool videoReady = false;
    std::string whyNoVideo;
    HWND owner = nullptr; // the program's window, which receives keys and the close button
    SDL_Window* window = nullptr;
    bool fullScreen = true;
    platform::ScaleMode scale = platform::ScaleMode::Integer;
    int pictureWidth = 0; // of the display mode set, 0 while none is
    int pictureHeight = 0;
    bool cursorVisible = true;
    Uint64 lastPump = 0; // SDL_GetTicks64 of the last look for input
    std::unique_ptr<platform::PresentThread> presenter;
    // Used on the presenter's thread only.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* prescaled = nullptr;
};

std::unique_ptr<Sdl2Screen> screen;

// Only drivers that show a picture on a screen: without them SDL would settle for drawing off
// screen. Wayland is tried only where a compositor is named, as its library complains otherwise.
std::string DisplayDrivers() {
    return std::getenv("WAYLAND_DISPLAY") != nullptr ? "x11,wayland,KMSDRM" : "x11,KMSDRM";
}

bool StartsWindowed() {
    const char* windowed = std::getenv("INTRO_WINDOWED");
    return windowed != nullptr && std::strcmp(windowed, "1") == 0;
}

void Start() {
    screen = std::make_unique<Sdl2Screen>();
    // Ctrl+C in a terminal ends the program at once rather than as a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str()); // SDL_VIDEODRIVER overrides it
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        screen->videoReady = true;
    else
        screen->whyNoVideo = std::string("no display could be opened (") + SDL_GetError() + ")";
    std::string warning;
    screen->scale = platform::ScaleModeFromEnvironment(warning);
    if (!warning.empty())
        std::fprintf(stderr, "intro: %s\n", warning.c_str());
    screen->fullScreen = !StartsWindowed();
}

// On the presenter's thread, as everything that touches the renderer.
void DestroyTextures() {
    for (SDL_Texture** texture : {&screen->texture, &screen->prescaled}) {
        if (*texture != nullptr)
            SDL_DestroyTexture(*texture);
        *texture = nullptr;
    }
}

void ShowBlack() {
    SDL_SetRenderDrawColor(screen->renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen->renderer);
    SDL_RenderPresent(screen->renderer);
}

void Show(const platform::Frame& frame) {
    if (screen->texture == nullptr)
        return;
    SDL_UpdateTexture(screen->texture, nullptr, frame.pixels,
                      frame.pitch * static_cast<int>(sizeof frame.pixels[0]));
    platform::DrawScaled(screen->renderer, screen->texture, frame.width, frame.height,
                         screen->scale, screen->prescaled);
    SDL_RenderPresent(screen->renderer);
}

// Synchronised with the display's refresh where the driver offers it.
void MakeRenderer() {
    screen->renderer = SDL_CreateRenderer(screen->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (screen->renderer == nullptr)
        screen->renderer = SDL_CreateRenderer(screen->window, -1, 0);
    if (screen->renderer != nullptr)
        ShowBlack();
}

void CloseWindow(HWND window) {
    if (!screen || window != screen->owner)
        return;
    if (screen->presenter) {
        screen->presenter->Run([] {
            DestroyTextures();
            if (screen->renderer != nullptr)
                SDL_DestroyRenderer(screen->renderer);
            screen->renderer = nullptr;
        });
        screen->presenter.reset();
    }
    if (screen->window != nullptr)
        SDL_DestroyWindow(screen->window);
    screen->window = nullptr;
    screen->owner = nullptr;
}

void Stop() {
    if (!screen)
        return;
    CloseWindow(screen->owner);
    if (screen->videoReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    screen.reset();
}

bool DisplayAvailable(std::string& why) {
    if (screen && screen->videoReady)
        return true;
    why = screen ? screen->whyNoVideo : "the display backend was not started";
    return false;
}

// The display the mouse is on, where the program starts.
int DisplayUnderMouse() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_Point mouse = {x, y};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&mouse, &bounds))
            return display;
    }
    return 0;
}

// A window at twice the program's size where that fits on the display, else the largest whole
// multiple that does, centred.
SDL_Rect WindowedRect(int display, int width, int height) {
    SDL_Rect usable = {0, 0, width, height};
    SDL_GetDisplayUsableBounds(display, &usable);
    int multiple = std::max(1, std::min({2, usable.w / width, usable.h / height}));
    return {usable.x + (usable.w - width * multiple) / 2,
            usable.y + (usable.h - height * multiple) / 2, width * multiple, height * multiple};
}

// Full screen on the display the window is on. Placed over that display as well, so it covers
// it even where no window manager carries out the full-screen request.
void EnterFullScreen() {
    int display = std::max(0, SDL_GetWindowDisplayIndex(screen->window));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(screen->window, bounds.x, bounds.y);
        SDL_SetWindowSize(screen->window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(screen->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    screen->fullScreen = true;
}

void EnterWindow(int width, int height) {
    int display = std::max(0, SDL_GetWindowDisplayIndex(screen->window));
    SDL_SetWindowFullscreen(screen->window, 0);
    SDL_Rect rect = WindowedRect(display, width, height);
    SDL_SetWindowSize(screen->window, rect.w, rect.h);
    SDL_SetWindowPosition(screen->window, rect.x, rect.y);
    screen->fullScreen = false;
}

void ToggleFullScreen() {
    if (screen->fullScreen)
        EnterWindow(screen->pictureWidth > 0 ? screen->pictureWidth : 640,
                    screen->pictureHeight > 0 ? screen->pictureHeight : 480);
    else
        EnterFullScreen();
}

// The icon of the window's class, as the title bar and the task list show it.
void SetWindowIcon(HWND window) {
    platform::IconPixels icon;
    if (!platform::ReadIconPixels(platform::WindowIcon(window), icon))
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.argb.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(screen->window, surface);
    SDL_FreeSurface(surface);
}

// The first visible window becomes the one on the screen; without a display there is none.
void OpenWindow(HWND window, const char* title, int width, int height) {
    if (!screen || !screen->videoReady || screen->window != nullptr || width <= 0 || height <= 0)
        return;
    int display = DisplayUnderMouse();
    SDL_Rect rect = WindowedRect(display, width, height);
    if (screen->fullScreen)
        SDL_GetDisplayBounds(display, &rect);
    // Shown only once the renderer is made, which may make the window anew.
    screen->window = SDL_CreateWindow(title, rect.x, rect.y, rect.w, rect.h,
                                      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                          (screen->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (screen->window == nullptr)
        return;
    try {
        screen->presenter = std::make_unique<platform::PresentThread>(Show);
        screen->presenter->Run(MakeRenderer);
    } catch (const std::system_error& refusal) {
        // No thread to show frames on: as when no renderer can be made.
        std::fprintf(stderr, "intro: no window: the system refused a thread: %s\n",
                     refusal.code().message().c_str());
    }
    if (screen->renderer == nullptr) {
        screen->presenter.reset();
        SDL_DestroyWindow(screen->window);
        screen->window = nullptr;
        return;
    }
    SetWindowIcon(window);
    SDL_ShowWindow(screen->window);
    screen->owner = window;
    SDL_ShowCursor(screen->cursorVisible ? SDL_ENABLE : SDL_DISABLE);
}

bool SetDisplayMode(int width, int height, int) {
    if (!screen || !screen->presenter || width <= 0 || height <= 0)
        return false;
    bool made = false;
    screen->presenter->Run([&] {
        DestroyTextures();
        screen->texture = SDL_CreateTexture(screen->renderer, SDL_PIXELFORMAT_RGB565,
                                            SDL_TEXTUREACCESS_STREAMING, width, height);
        made = screen->texture != nullptr;
        ShowBlack();
    });
    screen->pictureWidth = made ? width : 0;
    screen->pictureHeight = made ? height : 0;
    return made;
}

void RestoreDisplayMode() {
    if (!screen || !screen->presenter)
        return;
    screen->presenter->Run([] {
        DestroyTextures();
        ShowBlack();
    });
    screen->pictureWidth = screen->pictureHeight = 0;
}

void Present(const platform::Frame& frame) {
    if (screen && screen->presenter && frame.width == screen->pictureWidth &&
        frame.height == screen->pictureHeight)
        screen->presenter->Present(frame);
}

void SetCursorVisible(bool visible) {
    if (!screen)
        return;
    screen->cursorVisible = visible;
    if (screen->videoReady)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

struct KeyMapping {
    SDL_Keycode key;
    WPARAM virtualKey;
};

const KeyMapping namedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},          {SDLK_RETURN, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},   {SDLK_RSHIFT, VK_SHIFT},     {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},  {SDLK_LALT, VK_MENU},        {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},    {SDLK_CAPSLOCK, VK_CAPITAL}, {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},    {SDLK_PAGEUP, VK_PRIOR},     {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},        {SDLK_HOME, VK_HOME},        {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},          {SDLK_RIGHT, VK_RIGHT},      {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},  {SDLK_DELETE, VK_DELETE},
};

// The Windows virtual-key code of an SDL key, or 0 for keys the program cannot tell apart.
WPARAM VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    for (const KeyMapping& mapping : namedKeys)
        if (mapping.key == key)
            return mapping.virtualKey;
    return 0;
}

// Alt+Enter and F11 belong to the screen, not to the program: they switch between full screen
// and a window, and neither their press nor their release reaches the window procedure.
bool IsScreenKey(const SDL_KeyboardEvent& event) {
    return event.keysym.sym == SDLK_F11 ||
           (event.keysym.sym == SDLK_RETURN && (event.keysym.mod & KMOD_ALT) != 0);
}

// lParam of a key message: repeat count 1; bit 30 the key's previous state; bit 31 a release.
void PostKey(const SDL_KeyboardEvent& event) {
    WPARAM virtualKey = VirtualKey(event.keysym.sym);
    if (virtualKey == 0)
        return;
    bool released = event.type == SDL_KEYUP;
    bool wasDown = released || event.repeat != 0;
    LPARAM lParam = 1 | (wasDown ? LPARAM{1} << 30 : 0) | (released ? LPARAM{1} << 31 : 0);
    PostMessageA(screen->owner, released ? WM_KEYUP : WM_KEYDOWN, virtualKey, lParam);
}

void TakeKey(const SDL_KeyboardEvent& event) {
    if (!IsScreenKey(event))
        PostKey(event);
    else if (event.type == SDL_KEYDOWN && event.repeat == 0)
        ToggleFullScreen();
}

// The frame loop asks for messages millions of times a second; the display server is asked for
// input at most once a millisecond, which is as often as anything can change there.
bool InputDue() {
    Uint64 now = SDL_GetTicks64();
    if (now == screen->lastPump)
        return false;
    screen->lastPump = now;
    return true;
}

void PumpInput() {
    if (!screen || screen->owner == nullptr || !InputDue())
        return;
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            TakeKey(event.key);
        else if (event.type == SDL_QUIT ||
                 (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            closeRequested = true;
    }
    // The close button can arrive both as a window event and as SDL_QUIT; it is one WM_CLOSE.
    if (closeRequested)
        PostMessageA(screen->owner, WM_CLOSE, 0, 0);
}

const platform::Backend sdl2 = {
    .name = "sdl2",
    .DisplayAvailable = DisplayAvailable,
    .SetDisplayMode = SetDisplayMode,
    .RestoreDisplayMode = RestoreDisplayMode,
    .Present = Present,
    .SetCursorVisible = SetCursorVisible,
    .PumpInput = PumpInput,
    .Start = Start,
    .Stop = Stop,
    .OpenWindow = OpenWindow,
    .CloseWindow = CloseWindow,
};

} // namespace

namespace platform {

const Backend& Sdl2Backend() {
    return sdl2;
}

} // namespace platform
