#include "display/surface_base.h"

#include <cstring>

SurfaceBase::SurfaceBase()
    : surface(nullptr), palette(nullptr), paletteEntries{}, surfaceDesc{}, bltFx{},
      backBufferCaps{}, bitsPerPixel(0), width(0), height(0) {}

// The surface is not released here: it belongs to the DirectDraw object's set-up and release.
SurfaceBase::~SurfaceBase() {
    if (palette != nullptr)
        palette->Release();
    surface = nullptr;
    palette = nullptr;
}

int SurfaceBase::Clear(DWORD colour) {
    if (surface == nullptr)
        return 1;
    std::memset(&bltFx, 0, sizeof bltFx);
    bltFx.dwSize = sizeof(DDBLTFX);
    bltFx.dwFillColor = colour;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &bltFx);
    return 1;
}

void SurfaceBase::FillRampPalette() {
    std::memset(paletteEntries, 0, sizeof paletteEntries);
    for (int i = 0; i < 256; ++i) {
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
        entry.peFlags = PC_NOCOLLAPSE;
    }
}
