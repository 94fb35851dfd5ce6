// An off-screen surface holding one picture loaded from a bitmap, drawn onto the display's back
// buffer with a source colour key: pixels of value 0 are transparent.
#pragma once

#include "display/surface_base.h"

class ImageSurface : public SurfaceBase {
  public:
    ImageSurface();
    ~ImageSurface() override;

    // An empty surface of width x height in the display's format. 1 = made.
    int Create(IDirectDraw4* directDraw, int width, int height, DWORD caps);
    // A surface of the bitmap's size holding it. 0 only when the bitmap cannot be loaded.
    int LoadBitmap(IDirectDraw4* directDraw, LPCSTR name, DWORD caps);
    // The bitmap, loaded at cx x cy (0 = its own size), onto the whole surface made before.
    // 0 only when the bitmap cannot be loaded.
    int CopyBitmap(LPCSTR name, int cx, int cy);
    // A part of `bitmap` stretched onto the whole surface; a width or height of 0 means the
    // bitmap's.
    int StretchBitmap(HBITMAP bitmap, int srcX, int srcY, int srcW, int srcH);
    // Keyed copy of (srcX, srcY, w, h) of the image to (x, y) of dest's surface. 1 = done. A
    // blit that finds video memory lost marks dest as lost.
    int Blit(SurfaceBase& dest, int x, int y, int w, int h, int srcX, int srcY);
    // Gives a lost surface its memory back and loads the bitmap it was filled from again.
    // 1 = done, or no surface to restore.
    int Restore();
    // Lets go of the surface and its palette. Always 1.
    int Release();

  private:
    // From the module's bitmap resources, else from a bitmap file of that name.
    HBITMAP LoadBitmapHandle(LPCSTR name, int cx, int cy);
    // Notes where the picture came from, for Restore.
    void RememberBitmap(LPCSTR name, int cx, int cy);

    // The bitmap the surface was last filled from; null: none. The name is kept, not copied:
    // callers pass resource numbers or names that live as long as the program.
    LPCSTR bitmapName = nullptr;
    int bitmapCx = 0;
    int bitmapCy = 0;
};
