// DirectDraw surfaces: blits, the flip of the primary chain, GDI access and attachments.
#include "backend.h"
#include "ddraw_objects.h"
#include "gdi_objects.h"

#include <algorithm>
#include <utility>

namespace platform::ddraw {

namespace {

// Blt refuses any flag outside these three; DDBLT_WAIT is accepted but never read, as each blit
// here finishes before returning.
constexpr DWORD SupportedBltFlags = DDBLT_COLORFILL | DDBLT_KEYSRC | DDBLT_WAIT;

// Any depth but 8 is described as RGB565: red in the top 5 bits, green in the middle 6, blue in
// the low 5.
DDPIXELFORMAT DescribeFormat(int bitsPerPixel) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwRGBBitCount = static_cast<DWORD>(bitsPerPixel);
    if (bitsPerPixel == 8) {
        format.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    } else {
        format.dwFlags = DDPF_RGB;
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    }
    return format;
}

// Holds a reference on `attached` (which may be null) in place of the one held on `held`. False
// for an object that is already gone.
template <typename Object> bool Reattach(Object*& held, Object* attached) {
    // The dead check comes first, so a refused attach leaves held and its reference untouched.
    if (attached != nullptr && !attached->Alive())
        return false;
    // Adding before releasing protects an object reattached to itself: with held == attached at
    // count 1, the count goes 1, 2, 1 instead of dropping to 0 and destroying it.
    if (attached != nullptr)
        attached->AddRefObject();
    if (held != nullptr)
        held->ReleaseObject();
    held = attached;
    return true;
}

// Surfaces alive, for LoseVideoMemory. Never destroyed: surfaces may go while static objects are
// destroyed at exit.
std::vector<Surface*>& LiveSurfaces() {
    static auto* surfaces = new std::vector<Surface*>;
    return *surfaces;
}

// Keeps the top bits of each channel: red 255 gives 31 at bit 11 (0xF800), green 255 gives 63 at
// bit 5 (0x07E0), blue 255 gives 31 (0x001F), so white becomes 0xFFFF.
std::uint16_t ToRgb565(const PALETTEENTRY& entry) {
    return static_cast<std::uint16_t>(((entry.peRed >> 3) << 11) | ((entry.peGreen >> 2) << 5) |
                                      (entry.peBlue >> 3));
}

} // namespace

// Each surface holds a reference on its DirectDraw object and joins LiveSurfaces; Destroy undoes
// both.
Surface::Surface(DirectDrawObject& owner, const char* label, PixelBuffer pixels, DWORD caps)
    : TrackedObject(label), owner(&owner), pixels(std::move(pixels)), caps(caps) {
    owner.AddRefObject();
    LiveSurfaces().push_back(this);
}

void LoseVideoMemory() {
    for (Surface* surface : LiveSurfaces())
        surface->Lose();
}

void Surface::Lose() {
    // Only the flag changes here; the pixels stay until RestoreMemory clears them.
    if ((caps & DDSCAPS_SYSTEMMEMORY) == 0)
        lost = true;
}

void Surface::AttachBackBuffer(Surface* attached) {
    // No reference is added; Destroy ends the back buffer through DestroyNow instead of Release.
    backBuffer = attached;
}

void Surface::Destroy() {
    if (dc != nullptr)
        gdi::DeleteSurfaceDC(std::exchange(dc, nullptr));
    if (clipper != nullptr)
        std::exchange(clipper, nullptr)->ReleaseObject();
    if (palette != nullptr)
        std::exchange(palette, nullptr)->ReleaseObject();
    if (backBuffer != nullptr)
        std::exchange(backBuffer, nullptr)->DestroyNow();
    // The owner is released last, since that may destroy the DirectDraw object that
    // PrimaryDestroyed still calls into.
    if (IsFrontBuffer())
        owner->PrimaryDestroyed();
    // Swapping in an empty buffer frees the pixel memory now, even when the shell is kept for the
    // tests.
    pixels = PixelBuffer();
    // Removed so LoseVideoMemory never reaches a destroyed surface.
    std::erase(LiveSurfaces(), this);
    owner->ReleaseObject();
}

// A clipper with neither a clip list nor a window yields no rects, so every blit through it writes
// nothing yet returns DD_OK.
std::vector<RECT> Surface::WritableArea() const {
    if (clipper == nullptr)
        return {pixels.Bounds()};
    std::vector<RECT> area;
    for (const RECT& rect : clipper->ClipRects()) {
        const RECT part = Intersect(rect, pixels.Bounds());
        if (!IsEmpty(part))
            area.push_back(part);
    }
    return area;
}

HRESULT Surface::Blt(LPRECT destRect, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags,
                     LPDDBLTFX bltFx) {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::Blt"); FAILED(refused))
        return refused;
    if ((flags & ~SupportedBltFlags) != 0)
        return DDERR_INVALIDPARAMS;
    // Checked after the flags, so an unsupported flag reports DDERR_INVALIDPARAMS even on a lost
    // surface.
    if (lost)
        return DDERR_SURFACELOST;
    // A DC handed out by GetDC blocks blits until ReleaseDC.
    if (dc != nullptr)
        return DDERR_SURFACEBUSY;
    // A null destRect means the whole surface.
    const RECT dest = destRect != nullptr ? *destRect : pixels.Bounds();
    if (IsEmpty(dest))
        return DDERR_INVALIDRECT;
    // Without a clipper nothing may reach past the surface.
    if (clipper == nullptr && !Contains(pixels.Bounds(), dest))
        return DDERR_INVALIDRECT;
    // With a clipper, dest may reach past the surface; each written piece is dest cut by a clip
    // piece already trimmed to the surface.
    const std::vector<RECT> clip = WritableArea();
    HRESULT result;
    // DDBLT_COLORFILL takes precedence: source and sourceRect are then ignored.
    if ((flags & DDBLT_COLORFILL) != 0)
        result = ColourFill(dest, clip, bltFx);
    else if (source == nullptr)
        result = DDERR_INVALIDPARAMS;
    else
        result = Copy(dest, clip, *static_cast<Surface*>(source), sourceRect, flags);
    // Only a successful blit onto the primary is presented; a back buffer's drawing shows at the
    // next Flip.
    if (SUCCEEDED(result) && IsFrontBuffer())
        ShowOnScreen();
    return result;
}

HRESULT Surface::ColourFill(const RECT& destRect, const std::vector<RECT>& clip,
                            const DDBLTFX* bltFx) {
    // dwFillColor goes to FillRect unconverted, as a raw pixel value of the surface's format.
    if (bltFx == nullptr || bltFx->dwSize != sizeof(DDBLTFX))
        return DDERR_INVALIDPARAMS;
    for (const RECT& area : clip) {
        const RECT visible = Intersect(destRect, area);
        if (!IsEmpty(visible))
            FillRect(pixels, visible, bltFx->dwFillColor);
    }
    return DD_OK;
}

HRESULT Surface::Copy(const RECT& destRect, const std::vector<RECT>& clip, Surface& source,
                      LPRECT sourceRect, DWORD flags) {
    if (!source.Alive())
        return DeadObjectCalled();
    if (source.lost)
        return DDERR_SURFACELOST;
    if (source.dc != nullptr)
        return DDERR_SURFACEBUSY;
    // There is no format conversion: both sides must have the same bits per pixel.
    if (source.pixels.bitsPerPixel != pixels.bitsPerPixel)
        return DDERR_INVALIDPIXELFORMAT;
    const RECT from = sourceRect != nullptr ? *sourceRect : source.pixels.Bounds();
    // Unlike dest, the source rectangle is never clipped: it must lie wholly within the source.
    if (IsEmpty(from) || !Contains(source.pixels.Bounds(), from))
        return DDERR_INVALIDRECT;
    const bool keyed = (flags & DDBLT_KEYSRC) != 0;
    // DDBLT_KEYSRC needs a key set through SetColorKey; without one the blit fails rather than
    // copying unkeyed.
    if (keyed && !source.hasColourKey)
        return DDERR_NOCOLORKEY;
    const ColourKeyRange key{source.colourKey.dwColorSpaceLowValue,
                             source.colourKey.dwColorSpaceHighValue};
    // A surface copied onto itself reads from a copy, so overlapping parts come out right.
    const PixelBuffer snapshot = &source == this ? pixels : PixelBuffer();
    const PixelBuffer& fromPixels = &source == this ? snapshot : source.pixels;
    for (const RECT& area : clip) {
        const RECT visible = Intersect(destRect, area);
        if (!IsEmpty(visible))
            CopyRect(pixels, destRect, visible, fromPixels, from, keyed ? &key : nullptr);
    }
    return DD_OK;
}

void Surface::ShowOnScreen() {
    if (pixels.bitsPerPixel == 16) {
        // pitch / 2 is the row stride in 16-bit pixels, e.g. a pitch of 1280 bytes gives 640.
        CurrentBackend().Present({reinterpret_cast<const std::uint16_t*>(pixels.bytes.data()),
                                  pixels.width, pixels.height, pixels.pitch / 2});
        return;
    }
    // Indices become colours through the palette attached to the primary (black without one).
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint8_t index = pixels.Row(y)[x];
            frame[static_cast<std::size_t>(y) * pixels.width + x] =
                palette != nullptr ? ToRgb565(palette->Entries()[index]) : 0;
        }
    // The converted frame is packed, so its stride is the width.
    CurrentBackend().Present({frame.data(), pixels.width, pixels.height, pixels.width});
}

HRESULT Surface::Flip(IDirectDrawSurface4* targetOverride, DWORD) {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::Flip"); FAILED(refused))
        return refused;
    if (backBuffer == nullptr)
        return DDERR_NOTFLIPPABLE;
    // The only target accepted is the chain's own back buffer.
    if (targetOverride != nullptr && targetOverride != backBuffer)
        return DDERR_INVALIDPARAMS;
    if (lost || backBuffer->lost)
        return DDERR_SURFACELOST;
    if (dc != nullptr || backBuffer->dc != nullptr)
        return DDERR_SURFACEBUSY;
    // Only the byte vectors trade places; size, pitch, palette and clipper stay with each surface,
    // so the primary shows what was drawn into the back buffer and the back buffer gets the old
    // front image.
    std::swap(pixels.bytes, backBuffer->pixels.bytes);
    ShowOnScreen();
    return DD_OK;
}

HRESULT Surface::GetAttachedSurface(LPDDSCAPS2 wanted, IDirectDrawSurface4** attached) {
    if (attached == nullptr || wanted == nullptr)
        return DDERR_INVALIDPARAMS;
    *attached = nullptr;
    // *attached is nulled before BeginCall, so it is null on every failure after the argument
    // check.
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::GetAttachedSurface"); FAILED(refused))
        return refused;
    // Every requested cap bit must be among the back buffer's caps; a request with no bits matches
    // nothing.
    if (backBuffer == nullptr || wanted->dwCaps == 0 || (wanted->dwCaps & ~backBuffer->caps) != 0)
        return DDERR_NOTFOUND;
    backBuffer->AddRefObject();
    *attached = backBuffer;
    return DD_OK;
}

HRESULT Surface::GetDC(HDC* handle) {
    if (handle == nullptr)
        return DDERR_INVALIDPARAMS;
    *handle = nullptr;
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::GetDC"); FAILED(refused))
        return refused;
    if (lost)
        return DDERR_SURFACELOST;
    // One DC per surface at a time; while it is out, blits onto or from this surface and flips of
    // its chain return DDERR_SURFACEBUSY.
    if (dc != nullptr)
        return DDERR_DCALREADYCREATED;
    dc = gdi::CreateSurfaceDC(*this);
    *handle = dc;
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC handle) {
    // BeginCall gets no name, so a test cannot make ReleaseDC fail; only a destroyed surface is
    // refused.
    if (HRESULT refused = BeginCall(nullptr); FAILED(refused))
        return refused;
    if (handle == nullptr || handle != dc)
        return DDERR_INVALIDPARAMS;
    gdi::DeleteSurfaceDC(std::exchange(dc, nullptr));
    // GDI drawing on the primary appears once its DC is released.
    if (IsFrontBuffer())
        ShowOnScreen();
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT pixelFormat) {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::GetPixelFormat"); FAILED(refused))
        return refused;
    // The caller must set dwSize; the whole structure is then overwritten.
    if (pixelFormat == nullptr || pixelFormat->dwSize != sizeof(DDPIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    *pixelFormat = DescribeFormat(pixels.bitsPerPixel);
    return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC2 desc) {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::GetSurfaceDesc"); FAILED(refused))
        return refused;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    *desc = DDSURFACEDESC2{};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(pixels.width);
    desc->dwHeight = static_cast<DWORD>(pixels.height);
    desc->lPitch = pixels.pitch;
    desc->ddpfPixelFormat = DescribeFormat(pixels.bitsPerPixel);
    desc->ddsCaps.dwCaps = caps;
    if (hasColourKey) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = colourKey;
    }
    return DD_OK;
}

// The primary of a flipping chain restores its back buffer with it.
HRESULT Surface::Restore() {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::Restore"); FAILED(refused))
        return refused;
    // On a surface that was not lost this leaves the pixels alone and still succeeds.
    RestoreMemory();
    if (backBuffer != nullptr)
        backBuffer->RestoreMemory();
    return DD_OK;
}

// What the memory held is gone: the program has to draw or load it again.
void Surface::RestoreMemory() {
    if (!lost)
        return;
    // Zero is black in RGB565 and palette index 0 on 8-bit surfaces.
    std::fill(pixels.bytes.begin(), pixels.bytes.end(), 0);
    lost = false;
}

HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER newClipper) {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::SetClipper"); FAILED(refused))
        return refused;
    // A null clipper detaches: the old one is released and none is held.
    if (!Reattach(clipper, static_cast<Clipper*>(newClipper)))
        return DeadObjectCalled();
    return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::SetColorKey"); FAILED(refused))
        return refused;
    // Only a source blit key is accepted, with or without DDCKEY_COLORSPACE; flags of 0 or
    // DDCKEY_DESTBLT give DDERR_UNSUPPORTED.
    if ((flags & ~DDCKEY_COLORSPACE) != DDCKEY_SRCBLT)
        return DDERR_UNSUPPORTED;
    // A null key clears the key, so later DDBLT_KEYSRC copies from this surface fail with
    // DDERR_NOCOLORKEY.
    hasColourKey = key != nullptr;
    if (key == nullptr)
        return DD_OK;
    colourKey = *key;
    // Without DDCKEY_COLORSPACE the key is the one colour of the low value.
    if ((flags & DDCKEY_COLORSPACE) == 0)
        colourKey.dwColorSpaceHighValue = colourKey.dwColorSpaceLowValue;
    return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE newPalette) {
    if (HRESULT refused = BeginCall("IDirectDrawSurface4::SetPalette"); FAILED(refused))
        return refused;
    // Checked before Reattach, so a refused call keeps the old palette and its reference.
    if (pixels.bitsPerPixel != 8)
        return DDERR_NOTPALETTIZED;
    if (!Reattach(palette, static_cast<Palette*>(newPalette)))
        return DeadObjectCalled();
    // The primary is presented at once so the new colours show without waiting for a blit.
    if (IsFrontBuffer())
        ShowOnScreen();
    return DD_OK;
}

} // namespace platform::ddraw
