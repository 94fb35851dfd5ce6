#include "display/display_device.h"

#include <cstdlib>
#include <cstring>

namespace {

// A flip that keeps failing (the screen taken by someone else) skips the frame after this many
// tries instead of holding the frame loop.
constexpr int MaxFlipAttempts = 3;

// Start values of the clip list's bounds: every rectangle narrows them.
constexpr LONG BoundStart = 64000;

} // namespace

DisplayDevice::DisplayDevice()
    : directDraw(nullptr), primary(nullptr), clipper(nullptr), window(nullptr), windowed(false) {}

// The primary and the DirectDraw interface go only through Release.
DisplayDevice::~DisplayDevice() = default;

int DisplayDevice::Init(HWND window, int width, int height, int bitsPerPixel, int windowed) {
    this->window = window;
    this->width = width;
    this->height = height;
    if (windowed == 1) {
        this->windowed = true;
        this->bitsPerPixel = -1;
    } else {
        this->windowed = false;
        this->bitsPerPixel = bitsPerPixel;
    }
    if (!CreateDirectDraw())
        return 0;
    return CreateSurfaces();
}

int DisplayDevice::CreateDirectDraw() {
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr)))
        return 0;
    const HRESULT query =
        first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<LPVOID*>(&directDraw));
    first->Release();
    if (FAILED(query)) {
        directDraw = nullptr;
        return 0;
    }
    return 1;
}

int DisplayDevice::CreateSurfaces() {
    return windowed ? CreateWindowedSurfaces() : CreateFullScreenSurfaces();
}

int DisplayDevice::CreateWindowedSurfaces() {
    // A failed cooperative level keeps the interface; Release frees it.
    if (FAILED(directDraw->SetCooperativeLevel(window, DDSCL_NORMAL)))
        return 0;

    ResetSurfaceDesc(DDSD_CAPS);
    surfaceDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(directDraw->CreateSurface(&surfaceDesc, &primary, nullptr))) {
        ReleaseDirectDraw();
        return 0;
    }

    if (FAILED(directDraw->CreateClipper(0, &clipper, nullptr))) {
        ReleasePrimary();
        ReleaseDirectDraw();
        return 0;
    }
    if (FAILED(clipper->SetHWnd(0, window)) || FAILED(primary->SetClipper(clipper))) {
        ReleaseClipper();
        ReleasePrimary();
        ReleaseDirectDraw();
        return 0;
    }

    bitsPerPixel = PixelDepth(primary);

    // The back buffer takes the primary's pixel format.
    if (FAILED(CreatePlainSurface(directDraw, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY))) {
        ReleaseClipper();
        ReleasePrimary();
        ReleaseDirectDraw();
        return 0;
    }

    Clear(0);
    return 1;
}

int DisplayDevice::CreateFullScreenSurfaces() {
    const DWORD level = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
    if (FAILED(directDraw->SetCooperativeLevel(window, level)) ||
        FAILED(directDraw->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                          static_cast<DWORD>(bitsPerPixel), 0, 0))) {
        ReleaseDirectDraw();
        return 0;
    }

    ResetSurfaceDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT);
    surfaceDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    surfaceDesc.dwBackBufferCount = 1;
    if (FAILED(directDraw->CreateSurface(&surfaceDesc, &primary, nullptr))) {
        ReleaseDirectDraw();
        return 0;
    }

    backBufferCaps.dwCaps = DDSCAPS_BACKBUFFER;
    if (FAILED(primary->GetAttachedSurface(&backBufferCaps, &surface))) {
        ReleasePrimary();
        ReleaseDirectDraw();
        return 0;
    }

    if (bitsPerPixel == 8) {
        if (FAILED(CreateRampPalette(directDraw))) {
            ReleasePrimary();
            ReleaseDirectDraw();
            return 0;
        }
        if (FAILED(primary->SetPalette(palette))) {
            ReleasePalette();
            ReleasePrimary();
            ReleaseDirectDraw();
            return 0;
        }
    }

    // The front buffer starts black as well; a failed fill changes nothing that matters.
    FillWithColour(primary, 0);

    Clear(0);
    return 1;
}

int DisplayDevice::SetClipRects(int count, const RECT* rects) {
    // A device without a back buffer has nothing to clip.
    if (directDraw == nullptr || surface == nullptr || count < 0 || (count > 0 && rects == nullptr))
        return 0;

    IDirectDrawClipper* made = nullptr;
    if (FAILED(directDraw->CreateClipper(0, &made, nullptr)))
        return 0;
    // The clipper held before stays attached where it is; only our reference to it goes.
    ReleaseClipper();
    clipper = made;

    const std::size_t rectBytes = static_cast<std::size_t>(count) * sizeof(RECT);
    auto* block = static_cast<RGNDATA*>(std::malloc(sizeof(RGNDATAHEADER) + rectBytes));
    if (block == nullptr)
        return 0;
    RECT* listed = reinterpret_cast<RECT*>(block->Buffer);
    if (count > 0)
        std::memcpy(listed, rects, rectBytes);

    RGNDATAHEADER& header = block->rdh;
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(count);
    header.nRgnSize = static_cast<DWORD>(rectBytes);
    header.rcBound = {BoundStart, BoundStart, -BoundStart, -BoundStart};
    for (int i = 0; i < count; ++i) {
        if (listed[i].left < header.rcBound.left)
            header.rcBound.left = listed[i].left;
        if (listed[i].top < header.rcBound.top)
            header.rcBound.top = listed[i].top;
        if (listed[i].right > header.rcBound.right)
            header.rcBound.right = listed[i].right;
        if (listed[i].bottom > header.rcBound.bottom)
            header.rcBound.bottom = listed[i].bottom;
    }

    if (FAILED(clipper->SetClipList(block, 0))) {
        std::free(block);
        return 0;
    }
    const HRESULT attached = surface->SetClipper(clipper);
    std::free(block);
    return SUCCEEDED(attached) ? 1 : 0;
}

int DisplayDevice::Present() {
    if (primary == nullptr || surface == nullptr)
        return 1;
    if (windowed)
        PresentWindowed();
    else
        PresentFullScreen();
    return 1;
}

void DisplayDevice::PresentWindowed() {
    RECT destination;
    RECT source;
    POINT origin = {0, 0};
    GetClientRect(window, &destination);
    ClientToScreen(window, &origin);
    OffsetRect(&destination, origin.x, origin.y);
    SetRect(&source, 0, 0, width, height);
    if (primary->Blt(&destination, surface, &source, DDBLT_WAIT, nullptr) == DDERR_SURFACELOST)
        lost = true;
}

void DisplayDevice::PresentFullScreen() {
    for (int attempt = 0; attempt < MaxFlipAttempts; ++attempt) {
        const HRESULT flipped = primary->Flip(nullptr, DDFLIP_WAIT);
        if (SUCCEEDED(flipped))
            return;
        if (flipped == DDERR_SURFACELOST) {
            lost = true;
            primary->Restore();
        }
    }
}

int DisplayDevice::Restore() {
    if (primary == nullptr || FAILED(primary->Restore()))
        return 0;
    // Full screen the back buffer comes back with the primary's chain; windowed it is a surface
    // of its own.
    if (windowed && surface != nullptr && FAILED(surface->Restore()))
        return 0;
    return 1;
}

int DisplayDevice::Release() {
    // Our own references to the clipper and the windowed back buffer go too, so that the
    // DirectDraw object they keep alive can go.
    ReleaseClipper();
    if (windowed && surface != nullptr)
        surface->Release();
    ReleasePrimary();
    ReleaseDirectDraw();
    return 1;
}

void DisplayDevice::ReleaseClipper() {
    if (clipper != nullptr)
        clipper->Release();
    clipper = nullptr;
}

void DisplayDevice::ReleasePalette() {
    if (palette != nullptr)
        palette->Release();
    palette = nullptr;
}

// Forgets the back buffer too: full screen it goes with the primary's chain; windowed, Release
// has let it go first.
void DisplayDevice::ReleasePrimary() {
    if (primary != nullptr)
        primary->Release();
    primary = nullptr;
    surface = nullptr;
}

void DisplayDevice::ReleaseDirectDraw() {
    if (directDraw != nullptr)
        directDraw->Release();
    directDraw = nullptr;
}
