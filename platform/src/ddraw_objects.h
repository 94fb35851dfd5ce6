// The DirectDraw objects behind the interfaces. Every surface, clipper and palette holds a
// reference on the DirectDraw object that made it, so that object (and the display mode it set)
// lives until the last of them is released, and nothing is used after its DirectDraw is gone.
// The back buffer of a flipping chain goes with its primary, whatever its own count (the
// reference GetAttachedSurface adds need not be released).
#pragma once

#include "ddraw_blitter.h"
#include "ddraw_tracked_object.h"

#include <array>
#include <vector>

namespace platform::ddraw {

class DirectDrawObject final : public IDirectDraw, public IDirectDraw4, public TrackedObject {
  public:
    DirectDrawObject();

    HRESULT QueryInterface(REFIID iid, LPVOID* object) override;
    ULONG AddRef() override { return AddRefObject(); }
    ULONG Release() override { return ReleaseObject(); }

    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC2 surfaceDesc, LPDIRECTDRAWSURFACE4* surface,
                          IUnknown* outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                           DWORD flags) override;

    // The primary tells its DirectDraw object when it goes, so another may be made.
    void PrimaryDestroyed() { hasPrimary = false; }

  private:
    void Destroy() override;
    HRESULT CreatePrimary(const DDSURFACEDESC2& desc, LPDIRECTDRAWSURFACE4* surface);
    HRESULT CreateOffscreen(const DDSURFACEDESC2& desc, LPDIRECTDRAWSURFACE4* surface);

    DWORD cooperativeLevel = 0;
    bool modeSet = false;
    bool hasPrimary = false;
    int displayWidth;
    int displayHeight;
    int displayBitsPerPixel;
};

class Palette final : public IDirectDrawPalette, public TrackedObject {
  public:
    Palette(DirectDrawObject& owner, const PALETTEENTRY* entries);

    HRESULT QueryInterface(REFIID, LPVOID* object) override { return NoOtherInterface(object); }
    ULONG AddRef() override { return AddRefObject(); }
    ULONG Release() override { return ReleaseObject(); }

    const std::array<PALETTEENTRY, 256>& Entries() const { return entries; }

  private:
    void Destroy() override;

    DirectDrawObject* owner;
    std::array<PALETTEENTRY, 256> entries;
};

class Clipper final : public IDirectDrawClipper, public TrackedObject {
  public:
    explicit Clipper(DirectDrawObject& owner);

    HRESULT QueryInterface(REFIID, LPVOID* object) override { return NoOtherInterface(object); }
    ULONG AddRef() override { return AddRefObject(); }
    ULONG Release() override { return ReleaseObject(); }
    HRESULT SetClipList(LPRGNDATA clipList, DWORD flags) override;
    HRESULT SetHWnd(DWORD flags, HWND window) override;

    // The areas blits may write, in the coordinates of the surface the clipper is attached to.
    std::vector<RECT> ClipRects() const;

    HWND Window() const { return window; }
    bool HasClipList() const { return hasClipList; }
    const RGNDATAHEADER& Header() const { return header; }
    const std::vector<RECT>& Rects() const { return rects; }

  private:
    void Destroy() override;

    DirectDrawObject* owner;
    HWND window = nullptr;
    bool hasClipList = false;
    RGNDATAHEADER header{};
    std::vector<RECT> rects;
};

class Surface final : public IDirectDrawSurface4, public TrackedObject {
  public:
    Surface(DirectDrawObject& owner, const char* label, PixelBuffer pixels, DWORD caps);

    HRESULT QueryInterface(REFIID, LPVOID* object) override { return NoOtherInterface(object); }
    ULONG AddRef() override { return AddRefObject(); }
    ULONG Release() override { return ReleaseObject(); }

    HRESULT Blt(LPRECT destRect, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX bltFx) override;
    HRESULT Flip(IDirectDrawSurface4* targetOverride, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface4** attached) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT pixelFormat) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 surfaceDesc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Restore() override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY colorKey) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;

    // Makes `backBuffer` the second surface of this primary's flipping chain; it goes with it.
    void AttachBackBuffer(Surface* backBuffer);

    // Takes the surface's video memory away, as a display mode change by another program does:
    // blits, flips and GetDC fail with DDERR_SURFACELOST until Restore, which gives the memory
    // back empty. Surfaces in system memory are never lost.
    void Lose();

    PixelBuffer& Pixels() { return pixels; }
    Clipper* AttachedClipper() const { return clipper; }
    Palette* AttachedPalette() const { return palette; }

  private:
    void Destroy() override;
    HRESULT ColourFill(const RECT& destRect, const std::vector<RECT>& clip, const DDBLTFX* bltFx);
    HRESULT Copy(const RECT& destRect, const std::vector<RECT>& clip, Surface& source,
                 LPRECT sourceRect, DWORD flags);
    // The parts of the surface a blit may write: the clipper's region, or the whole surface.
    std::vector<RECT> WritableArea() const;
    bool IsFrontBuffer() const { return (caps & DDSCAPS_PRIMARYSURFACE) != 0; }
    void ShowOnScreen();
    void RestoreMemory();

    DirectDrawObject* owner;
    PixelBuffer pixels;
    DWORD caps;
    Surface* backBuffer = nullptr;
    Clipper* clipper = nullptr;
    Palette* palette = nullptr;
    bool hasColourKey = false;
    DDCOLORKEY colourKey{};
    HDC dc = nullptr;
    bool lost = false;
};

// Loses the video memory of every surface alive (see Surface::Lose).
void LoseVideoMemory();

} // namespace platform::ddraw
