// The display: the DirectDraw interface, the primary surface, the back buffer each frame is drawn
// into (the inherited `surface`), the clipper and, at 8 bits per pixel, the palette. Full screen
// it flips; windowed it copies the back buffer into the window's client area.
#pragma once

#include "display/surface_base.h"

class DisplayDevice : public SurfaceBase {
  public:
    DisplayDevice();
    ~DisplayDevice() override;

    // windowed: 1 = windowed, any other value = full screen. 1 when every step succeeded.
    int Init(HWND window, int width, int height, int bitsPerPixel, int windowed);
    // Clips every blit onto the back buffer to `count` rectangles. 1 when the clipper is attached.
    int SetClipRects(int count, const RECT* rects);
    // Shows the back buffer. Always 1.
    int Present();
    // Gives the primary and the back buffer their memory back after it was lost; what they held
    // is gone. 1 = restored.
    int Restore();
    // Lets go of the device's DirectDraw objects. Always 1.
    int Release();

    IDirectDraw4* directDraw;
    IDirectDrawSurface4* primary;
    IDirectDrawClipper* clipper;
    HWND window;
    bool windowed;

  private:
    int CreateDirectDraw();
    int CreateSurfaces();
    int CreateWindowedSurfaces();
    int CreateFullScreenSurfaces();
    void PresentWindowed();
    void PresentFullScreen();

    // Each releases one object, if held, and forgets it.
    void ReleaseClipper();
    void ReleasePalette();
    void ReleasePrimary();
    void ReleaseDirectDraw();
};
