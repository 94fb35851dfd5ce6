// The DirectDraw object: cooperative level, display mode and the factory of surfaces, clippers
// and palettes.
#include "backend.h"
#include "ddraw_objects.h"
#include "faults.h"

#include <cstdio>
#include <string>

// Compared in QueryInterface to choose which interface the object is returned as.
const IID IID_IDirectDraw = {
    0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectDraw4 = {
    0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};

namespace platform::ddraw {

namespace {

// The desktop this layer stands for, until a display mode is set.
constexpr int DesktopWidth = 640;
constexpr int DesktopHeight = 480;
constexpr int DesktopBitsPerPixel = 16;

// Off-screen surfaces larger than this are refused rather than allocated.
constexpr DWORD MaxSurfaceSide = 16384;

// Exactly one of normal and exclusive must be set. Exclusive requires full screen and a window,
// and full screen without exclusive is refused. DDSCL_NORMAL alone passes. DDSCL_EXCLUSIVE |
// DDSCL_FULLSCREEN with a null window fails.
bool ValidCooperativeLevel(HWND window, DWORD flags) {
    const bool normal = (flags & DDSCL_NORMAL) != 0;
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
    if (normal == exclusive || exclusive != fullScreen)
        return false;
    return !exclusive || window != nullptr;
}

// The depth of a requested pixel format, or 0 when this layer has no such format.
int RequestedDepth(const DDPIXELFORMAT& format) {
    // Only 8-bit palette-indexed formats and 16-bit 5-6-5 RGB are accepted. Anything else,
    // including a wrong dwSize, gives 0, which CreateOffscreen turns into
    // DDERR_INVALIDPIXELFORMAT.
    if (format.dwSize != sizeof(DDPIXELFORMAT))
        return 0;
    if ((format.dwFlags & DDPF_PALETTEINDEXED8) != 0 && format.dwRGBBitCount == 8)
        return 8;
    const bool rgb565 =
        format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x07E0 && format.dwBBitMask == 0x001F;
    if ((format.dwFlags & DDPF_RGB) != 0 && format.dwRGBBitCount == 16 && rgb565)
        return 16;
    return 0;
}

} // namespace

// The display fields describe the desktop until SetDisplayMode succeeds. Primary surfaces and
// default off-screen depths take their values from them.
DirectDrawObject::DirectDrawObject()
    : TrackedObject("DirectDraw"), displayWidth(DesktopWidth), displayHeight(DesktopHeight),
      displayBitsPerPixel(DesktopBitsPerPixel) {}

void DirectDrawObject::Destroy() {
    // The backend's display mode is restored only if this object changed it.
    if (modeSet)
        CurrentBackend().RestoreDisplayMode();
}

HRESULT DirectDrawObject::QueryInterface(REFIID iid, LPVOID* object) {
    if (object == nullptr)
        return DDERR_INVALIDPARAMS;
    *object = nullptr;
    if (HRESULT refused = BeginCall("IDirectDraw::QueryInterface"); FAILED(refused))
        return refused;
    if (iid == IID_IDirectDraw4)
        *object = static_cast<IDirectDraw4*>(this);
    else if (iid == IID_IDirectDraw)
        *object = static_cast<IDirectDraw*>(this);
    else
        return E_NOINTERFACE;
    // Either interface is the same object, so each successful query adds one reference to it.
    AddRefObject();
    return DD_OK;
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags) {
    if (HRESULT refused = BeginCall("IDirectDraw4::SetCooperativeLevel"); FAILED(refused))
        return refused;
    // Validation comes after BeginCall. On success the flags are stored whole; 0 means no level
    // has been set, and CreateSurface relies on that.
    if (!ValidCooperativeLevel(window, flags))
        return DDERR_INVALIDPARAMS;
    cooperativeLevel = flags;
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD,
                                         DWORD flags) {
    if (HRESULT refused = BeginCall("IDirectDraw4::SetDisplayMode"); FAILED(refused))
        return refused;
    // Only an exclusive cooperative level may change the mode.
    if ((cooperativeLevel & DDSCL_EXCLUSIVE) == 0)
        return DDERR_NOEXCLUSIVEMODE;
    if (flags != 0 || width == 0 || height == 0 || width > MaxSurfaceSide ||
        height > MaxSurfaceSide || (bitsPerPixel != 8 && bitsPerPixel != 16))
        return DDERR_INVALIDMODE;
    // The fields are updated only once the backend has accepted the mode, so a refused call leaves
    // the earlier mode and modeSet untouched.
    if (!CurrentBackend().SetDisplayMode(static_cast<int>(width), static_cast<int>(height),
                                         static_cast<int>(bitsPerPixel)))
        return DDERR_UNSUPPORTEDMODE;
    modeSet = true;
    displayWidth = static_cast<int>(width);
    displayHeight = static_cast<int>(height);
    displayBitsPerPixel = static_cast<int>(bitsPerPixel);
    return DD_OK;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface,
                                        IUnknown* outer) {
    if (surface == nullptr)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (HRESULT refused = BeginCall("IDirectDraw4::CreateSurface"); FAILED(refused))
        return refused;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2) || outer != nullptr ||
        (desc->dwFlags & DDSD_CAPS) == 0)
        return DDERR_INVALIDPARAMS;
    // Checked after the description so that malformed arguments report DDERR_INVALIDPARAMS first.
    if (cooperativeLevel == 0)
        return DDERR_NOCOOPERATIVELEVELSET;
    if ((desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0)
        return CreatePrimary(*desc, surface);
    return CreateOffscreen(*desc, surface);
}

HRESULT DirectDrawObject::CreatePrimary(const DDSURFACEDESC2& desc, LPDIRECTDRAWSURFACE4* surface) {
    // The primary takes its size and depth from the display, so a description that sets them is
    // refused.
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) != 0)
        return DDERR_INVALIDPARAMS;
    // One primary per object: hasPrimary is set only after a successful creation.
    if (hasPrimary)
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const DWORD chainCaps = DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    // Either flag asks for a chain, but both flags, DDSD_BACKBUFFERCOUNT, and a count of exactly 1
    // are required.
    const bool flipping = (desc.ddsCaps.dwCaps & chainCaps) != 0;
    if (flipping) {
        // One back buffer, in exclusive mode: the only chain this layer makes.
        if ((desc.ddsCaps.dwCaps & chainCaps) != chainCaps ||
            (desc.dwFlags & DDSD_BACKBUFFERCOUNT) == 0 || desc.dwBackBufferCount != 1)
            return DDERR_INVALIDCAPS;
        if ((cooperativeLevel & DDSCL_EXCLUSIVE) == 0)
            return DDERR_NOEXCLUSIVEMODE;
    }
    auto* primary = new Surface(*this, "primary surface",
                                PixelBuffer(displayWidth, displayHeight, displayBitsPerPixel),
                                desc.ddsCaps.dwCaps | (flipping ? DDSCAPS_FRONTBUFFER : 0));
    if (flipping) {
        // The back buffer keeps the request's other caps, but drops the primary flag and is marked
        // as the back buffer. The primary is marked as the front buffer.
        const DWORD backCaps = (desc.ddsCaps.dwCaps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_BACKBUFFER;
        primary->AttachBackBuffer(
            new Surface(*this, "back buffer",
                        PixelBuffer(displayWidth, displayHeight, displayBitsPerPixel), backCaps));
    }
    hasPrimary = true;
    *surface = primary;
    return DD_OK;
}

HRESULT DirectDrawObject::CreateOffscreen(const DDSURFACEDESC2& desc,
                                          LPDIRECTDRAWSURFACE4* surface) {
    const DWORD sized = DDSD_WIDTH | DDSD_HEIGHT;
    // Width and height are both required, each from 1 to 16384.
    if ((desc.dwFlags & sized) != sized || desc.dwWidth == 0 || desc.dwHeight == 0 ||
        desc.dwWidth > MaxSurfaceSide || desc.dwHeight > MaxSurfaceSide)
        return DDERR_INVALIDPARAMS;
    // Flip chains and back buffers are made only through the primary.
    if ((desc.ddsCaps.dwCaps & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER)) != 0)
        return DDERR_INVALIDCAPS;
    // The display's depth is used unless a pixel format is given, and that format must be one
    // RequestedDepth knows.
    int depth = displayBitsPerPixel;
    if ((desc.dwFlags & DDSD_PIXELFORMAT) != 0) {
        depth = RequestedDepth(desc.ddpfPixelFormat);
        if (depth == 0)
            return DDERR_INVALIDPIXELFORMAT;
    }
    *surface = new Surface(
        *this, "off-screen surface",
        PixelBuffer(static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), depth),
        desc.ddsCaps.dwCaps);
    return DD_OK;
}

HRESULT DirectDrawObject::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                        IUnknown* outer) {
    if (clipper == nullptr)
        return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (HRESULT refused = BeginCall("IDirectDraw4::CreateClipper"); FAILED(refused))
        return refused;
    // Only flags 0 and no aggregation are accepted.
    if (flags != 0 || outer != nullptr)
        return DDERR_INVALIDPARAMS;
    *clipper = new Clipper(*this);
    return DD_OK;
}

HRESULT DirectDrawObject::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                        LPDIRECTDRAWPALETTE* palette, IUnknown* outer) {
    if (palette == nullptr)
        return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (HRESULT refused = BeginCall("IDirectDraw4::CreatePalette"); FAILED(refused))
        return refused;
    if (entries == nullptr || outer != nullptr)
        return DDERR_INVALIDPARAMS;
    // Only 8-bit palettes are made.
    if ((flags & DDPCAPS_8BIT) == 0)
        return DDERR_UNSUPPORTED;
    *palette = new Palette(*this, entries);
    return DD_OK;
}

} // namespace platform::ddraw

HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    if (directDraw == nullptr)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    // CallFails lets a test force this creation to fail.
    if (platform::CallFails("DirectDrawCreate"))
        return DDERR_GENERIC;
    // Only the default device, named by a null GUID, is offered.
    if (guid != nullptr)
        return DDERR_INVALIDDIRECTDRAWGUID;
    if (outer != nullptr)
        return DDERR_INVALIDPARAMS;
    std::string why;
    // When the backend has no display, the reason goes to stderr and no object is created.
    if (!platform::CurrentBackend().DisplayAvailable(why)) {
        std::fprintf(stderr, "DirectDrawCreate: no display: %s\n", why.c_str());
        return DDERR_NODIRECTDRAWHW;
    }
    *directDraw = new platform::ddraw::DirectDrawObject();
    return DD_OK;
}
