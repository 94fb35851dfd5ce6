/*
 * Wraps one DirectDraw surface and its optional palette for the display classes. The set-up
 * helpers fill the shared surfaceDesc or paletteEntries records, then pass them to the DirectDraw
 * object, which fills in `surface` or `palette`. Clear and FillWithColour reuse the bltFx record
 * for colour fills. The destructor releases only the palette.
 */
#include "display/surface_base.h"

#include <cstring>

SurfaceBase::SurfaceBase()
    : surface(nullptr),
      palette(nullptr), paletteEntries{}, surfaceDesc{}, bltFx{}, backBufferCaps{}, bitsPerPixel(0),
      width(0), height(0), lost(false) {}

// The surface is not released here: it belongs to the DirectDraw object's set-up and release.
SurfaceBase::~SurfaceBase() {
    if (palette != nullptr)
        palette->Release();
    surface = nullptr;
    palette = nullptr;
}

// Does nothing when no surface was made, yet still returns 1, so the result never tells whether a
// fill happened.
int SurfaceBase::Clear(DWORD colour) {
    if (surface != nullptr)
        FillWithColour(surface, colour);
    return 1;
}

void SurfaceBase::FillWithColour(IDirectDrawSurface4* target, DWORD colour) {
    // bltFx is zeroed on every call so no field from an earlier fill carries over; DirectDraw
    // needs dwSize set before it accepts the record.
    std::memset(&bltFx, 0, sizeof bltFx);
    bltFx.dwSize = sizeof(DDBLTFX);
    bltFx.dwFillColor = colour;
    // Null rectangles fill the whole target; DDBLT_WAIT waits for a busy blitter instead of
    // failing.
    target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &bltFx);
}

void SurfaceBase::ResetSurfaceDesc(DWORD flags) {
    std::memset(&surfaceDesc, 0, sizeof surfaceDesc);
    surfaceDesc.dwSize = sizeof(DDSURFACEDESC2);
    surfaceDesc.dwFlags = flags;
}

HRESULT SurfaceBase::CreatePlainSurface(IDirectDraw4* directDraw, DWORD caps) {
    ResetSurfaceDesc(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH);
    surfaceDesc.dwHeight = static_cast<DWORD>(height);
    surfaceDesc.dwWidth = static_cast<DWORD>(width);
    surfaceDesc.ddsCaps.dwCaps = caps;
    const HRESULT made = directDraw->CreateSurface(&surfaceDesc, &surface, nullptr);
    // On failure the pointer is nulled, so Clear and callers never use a half-made surface.
    if (FAILED(made))
        surface = nullptr;
    return made;
}

int SurfaceBase::PixelDepth(IDirectDrawSurface4* of) {
    DDPIXELFORMAT pixelFormat;
    std::memset(&pixelFormat, 0, sizeof pixelFormat);
    pixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    of->GetPixelFormat(&pixelFormat);
    // If GetPixelFormat fails, the zeroed record gives a depth of 0.
    return static_cast<int>(pixelFormat.dwRGBBitCount);
}

HRESULT SurfaceBase::CreateRampPalette(IDirectDraw4* directDraw) {
    std::memset(paletteEntries, 0, sizeof paletteEntries);
    for (int i = 0; i < 256; ++i) {
        // The index picks ramp i / 64 and step i % 64: i = 130 is blue at 4 * 2 = 8; i = 255 is
        // grey at 252, the ramp's top.
        const BYTE v = static_cast<BYTE>(4 * (i % 64));
        PALETTEENTRY& entry = paletteEntries[i];
        switch (i / 64) {
        case 0:
            entry.peRed = v;
            break;
        case 1:
            entry.peGreen = v;
            break;
        case 2:
            entry.peBlue = v;
            break;
        default:
            entry.peRed = v;
            entry.peGreen = v;
            entry.peBlue = v;
            break;
        }
        // PC_NOCOLLAPSE keeps each entry from being merged with the system palette.
        entry.peFlags = PC_NOCOLLAPSE;
    }
    const HRESULT made = directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, paletteEntries,
                                                   &palette, nullptr);
    if (FAILED(made))
        palette = nullptr;
    return made;
}
