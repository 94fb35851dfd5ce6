// The SDL2 backend: the program's window as a full-screen desktop window, the presented picture
// scaled into it with its aspect kept and crisp pixels, keys as Windows virtual-key messages.
#include "sdl2_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace {

struct Sdl2Screen {
    bool videoReady = false;
    std::string whyNoVideo;
    HWND owner = nullptr; // the program's window, which receives keys and the close button
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    bool cursorVisible = true;
    Uint64 lastPump = 0; // SDL_GetTicks64 of the last look for input
};

std::unique_ptr<Sdl2Screen> screen;

// Only drivers that show a picture on a screen: without them SDL would settle for drawing off
// screen. Wayland is tried only where a compositor is named, as its library complains otherwise.
std::string DisplayDrivers() {
    return std::getenv("WAYLAND_DISPLAY") != nullptr ? "x11,wayland,KMSDRM" : "x11,KMSDRM";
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
}

void DestroyTexture() {
    if (screen->texture != nullptr)
        SDL_DestroyTexture(screen->texture);
    screen->texture = nullptr;
    screen->textureWidth = screen->textureHeight = 0;
}

void CloseWindow(HWND window) {
    if (!screen || window != screen->owner)
        return;
    DestroyTexture();
    if (screen->renderer != nullptr)
        SDL_DestroyRenderer(screen->renderer);
    if (screen->window != nullptr)
        SDL_DestroyWindow(screen->window);
    screen->renderer = nullptr;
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

void ShowBlack() {
    SDL_SetRenderDrawColor(screen->renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen->renderer);
    SDL_RenderPresent(screen->renderer);
}

// The first visible window becomes the full-screen one; without a display there is none.
void OpenWindow(HWND window, const char* title, int width, int height) {
    if (!screen || !screen->videoReady || screen->window != nullptr)
        return;
    // Placed over the whole desktop as well, so it covers the screen even where no window
    // manager carries out the full-screen request.
    SDL_Rect desktop = {0, 0, width, height};
    SDL_GetDisplayBounds(0, &desktop);
    screen->window = SDL_CreateWindow(title, desktop.x, desktop.y, desktop.w, desktop.h,
                                      SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (screen->window == nullptr)
        return;
    screen->renderer = SDL_CreateRenderer(screen->window, -1, 0);
    if (screen->renderer == nullptr) {
        SDL_DestroyWindow(screen->window);
        screen->window = nullptr;
        return;
    }
    screen->owner = window;
    SDL_ShowCursor(screen->cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    ShowBlack();
}

bool SetDisplayMode(int width, int height, int) {
    if (!screen || screen->renderer == nullptr || width <= 0 || height <= 0)
        return false;
    DestroyTexture();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    screen->texture = SDL_CreateTexture(screen->renderer, SDL_PIXELFORMAT_RGB565,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
    if (screen->texture == nullptr)
        return false;
    screen->textureWidth = width;
    screen->textureHeight = height;
    // Scales the picture to the screen with its aspect kept; the rest stays black.
    SDL_RenderSetLogicalSize(screen->renderer, width, height);
    ShowBlack();
    return true;
}

void RestoreDisplayMode() {
    if (!screen || screen->renderer == nullptr)
        return;
    DestroyTexture();
    SDL_RenderSetLogicalSize(screen->renderer, 0, 0);
    ShowBlack();
}

void Present(const platform::Frame& frame) {
    if (!screen || screen->texture == nullptr || frame.width != screen->textureWidth ||
        frame.height != screen->textureHeight)
        return;
    SDL_UpdateTexture(screen->texture, nullptr, frame.pixels,
                      frame.pitch * static_cast<int>(sizeof frame.pixels[0]));
    SDL_RenderClear(screen->renderer);
    SDL_RenderCopy(screen->renderer, screen->texture, nullptr, nullptr);
    SDL_RenderPresent(screen->renderer);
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
            PostKey(event.key);
        else if (event.type == SDL_QUIT ||
                 (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            closeRequested = true;
    }
    // The close button can arrive both as a window event and as SDL_QUIT; it is one WM_CLOSE.
    if (closeRequested)
        PostMessageA(screen->owner, WM_CLOSE, 0, 0);
}

const platform::Backend sdl2 = {
    "sdl2",  DisplayAvailable, SetDisplayMode, RestoreDisplayMode,
    Present, SetCursorVisible, PumpInput,      Start,
    Stop,    OpenWindow,       CloseWindow,
};

} // namespace

namespace platform {

const Backend& Sdl2Backend() {
    return sdl2;
}

} // namespace platform
