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
    // Set when a blit onto the surface, or its flip, came back with DDERR_SURFACELOST: another
    // program took the video memory (a mode change, Alt+Tab). Whoever restores the surfaces
    // clears it.
    bool lost;

  protected:
    // Zeroes surfaceDesc and sets its size and flags: how every description starts.
    void ResetSurfaceDesc(DWORD flags);
    // An off-screen surface of width x height into `surface`, in the display's pixel format (none
    // is given). The result of CreateSurface.
    HRESULT CreatePlainSurface(IDirectDraw4* directDraw, DWORD caps);
    // The depth of a surface's pixel format; 0 when it cannot be read.
    static int PixelDepth(IDirectDrawSurface4* of);
    // Fills paletteEntries with four ramps of 64 entries (red, green, blue, grey) and makes
    // `palette` of them. The result of CreatePalette.
    HRESULT CreateRampPalette(IDirectDraw4* directDraw);
    // Colour fill of a whole surface through bltFx; its result is not needed by any caller.
    void FillWithColour(IDirectDrawSurface4* target, DWORD colour);
};
