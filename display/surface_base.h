// The base of the display wrapper's classes: one DirectDraw surface and the records used to
// create, fill and describe it.
#pragma once

#include "platform/win32.h"

class SurfaceBase {
  public:
    SurfaceBase();
    virtual ~SurfaceBase();
    SurfaceBase(const SurfaceBase&) = delete;
    SurfaceBase& operator=(const SurfaceBase&) = delete;

    // Fills the whole surface with a raw pixel value. Always 1.
    int Clear(DWORD colour);

    IDirectDrawSurface4* surface;
    IDirectDrawPalette* palette;
    PALETTEENTRY paletteEntries[256];
    DDSURFACEDESC2 surfaceDesc;
    DDBLTFX bltFx;
    DDSCAPS2 backBufferCaps;
    int bitsPerPixel;
    int width;
    int height;

  protected:
    // Four ramps of 64 entries: red, green, blue, grey.
    void FillRampPalette();
};
