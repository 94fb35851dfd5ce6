// DirectDraw: the records, constants and interfaces the display code uses. The interfaces are
// abstract classes with the COM methods in use; every object counts its references and goes when
// the last one is released.
#pragma once

#include "platform/win32/gdi.h"
#include "platform/win32/types.h"

// Results.
#define DD_OK S_OK
// MAKE_DDHRESULT ORs the code into 0x88760000, whose top bit is set, so FAILED is true for every
// result it makes; for example, MAKE_DDHRESULT(450) is 0x887601C2, since 450 is 0x1C2.
#define MAKE_DDHRESULT(code) static_cast<HRESULT>(0x88760000u | (code))
// These results reuse the general COM codes instead of the DirectDraw ones, so they compare equal
// to E_FAIL and E_INVALIDARG from types.h.
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDPARAMS E_INVALIDARG
// This value is the COM "not implemented" code, which types.h gives no name of its own.
#define DDERR_UNSUPPORTED static_cast<HRESULT>(0x80004001u)
#define DDERR_INVALIDCAPS MAKE_DDHRESULT(100)
#define DDERR_INVALIDCLIPLIST MAKE_DDHRESULT(110)
#define DDERR_INVALIDMODE MAKE_DDHRESULT(120)
#define DDERR_INVALIDOBJECT MAKE_DDHRESULT(130)
#define DDERR_INVALIDPIXELFORMAT MAKE_DDHRESULT(145)
#define DDERR_INVALIDRECT MAKE_DDHRESULT(150)
#define DDERR_NOCOOPERATIVELEVELSET MAKE_DDHRESULT(212)
#define DDERR_NOCOLORKEY MAKE_DDHRESULT(215)
#define DDERR_NOEXCLUSIVEMODE MAKE_DDHRESULT(225)
#define DDERR_NOTFOUND MAKE_DDHRESULT(255)
#define DDERR_SURFACEBUSY MAKE_DDHRESULT(430)
#define DDERR_SURFACELOST MAKE_DDHRESULT(450)
#define DDERR_UNSUPPORTEDMODE MAKE_DDHRESULT(590)
#define DDERR_PRIMARYSURFACEALREADYEXISTS MAKE_DDHRESULT(564)
#define DDERR_CLIPPERISUSINGHWND MAKE_DDHRESULT(567)
#define DDERR_NOTFLIPPABLE MAKE_DDHRESULT(582)
#define DDERR_NOTPALETTIZED MAKE_DDHRESULT(589)
#define DDERR_DCALREADYCREATED MAKE_DDHRESULT(620)
#define DDERR_INVALIDDIRECTDRAWGUID MAKE_DDHRESULT(561)
#define DDERR_NODIRECTDRAWHW MAKE_DDHRESULT(563)

// SetCooperativeLevel
#define DDSCL_FULLSCREEN 0x00000001
// Each flag is one bit, so requests combine by OR: exclusive full screen is DDSCL_FULLSCREEN |
// DDSCL_EXCLUSIVE, which is 0x11.
#define DDSCL_ALLOWREBOOT 0x00000002
#define DDSCL_NOWINDOWCHANGES 0x00000004
#define DDSCL_NORMAL 0x00000008
#define DDSCL_EXCLUSIVE 0x00000010
#define DDSCL_ALLOWMODEX 0x00000040

// DDSURFACEDESC2.dwFlags
#define DDSD_CAPS 0x00000001
// A DDSD flag marks a field of DDSURFACEDESC2 as filled in or asked for. By the DirectDraw
// convention, a field whose flag is clear is not read.
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_BACKBUFFERCOUNT 0x00000020
#define DDSD_PIXELFORMAT 0x00001000
#define DDSD_CKSRCBLT 0x00010000

// DDSCAPS2.dwCaps
#define DDSCAPS_BACKBUFFER 0x00000004
#define DDSCAPS_COMPLEX 0x00000008
#define DDSCAPS_FLIP 0x00000010
#define DDSCAPS_FRONTBUFFER 0x00000020
#define DDSCAPS_OFFSCREENPLAIN 0x00000040
#define DDSCAPS_PALETTE 0x00000100
#define DDSCAPS_PRIMARYSURFACE 0x00000200
#define DDSCAPS_SYSTEMMEMORY 0x00000800
#define DDSCAPS_VIDEOMEMORY 0x00004000

// DDPIXELFORMAT.dwFlags
#define DDPF_PALETTEINDEXED8 0x00000020
// With DDPF_RGB the colour layout is given by dwRGBBitCount and the masks; for 16-bit RGB565 the
// masks are 0xF800, 0x07E0 and 0x001F.
#define DDPF_RGB 0x00000040

// CreatePalette
#define DDPCAPS_4BIT 0x00000001
// With DDPCAPS_8BIT, CreatePalette reads 256 PALETTEENTRY records. DDPCAPS_ALLOW256 lets the first
// and last entries be set too.
#define DDPCAPS_8BIT 0x00000004
#define DDPCAPS_ALLOW256 0x00000040

// SetColorKey
#define DDCKEY_COLORSPACE 0x00000001
// DDCKEY_SRCBLT names the key that SetColorKey sets on a source surface. Blt with DDBLT_KEYSRC
// then skips the source pixels that fall inside that key.
#define DDCKEY_DESTBLT 0x00000002
#define DDCKEY_DESTOVERLAY 0x00000004
#define DDCKEY_SRCBLT 0x00000008
#define DDCKEY_SRCOVERLAY 0x00000010

// Blt
#define DDBLT_COLORFILL 0x00000400
// DDBLT_COLORFILL fills the destination rectangle with bltFx->dwFillColor and uses no source.
// DDBLT_WAIT retries while the surface is busy instead of failing at once.
#define DDBLT_DDFX 0x00000800
#define DDBLT_KEYDEST 0x00002000
#define DDBLT_KEYSRC 0x00008000
#define DDBLT_WAIT 0x01000000

// Flip
#define DDFLIP_WAIT 0x00000001

// A colour key is a range from low to high in the surface's own pixel format; a single key colour
// sets both ends to the same value.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
using LPDDCOLORKEY = DDCOLORKEY*;

// By the DirectDraw convention, dwSize is set to sizeof(DDPIXELFORMAT) before a call fills in the
// record.
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};
using LPDDPIXELFORMAT = DDPIXELFORMAT*;

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};
using LPDDSCAPS2 = DDSCAPS2*;

// The unions share storage, and the flags pick which member holds: for example, lPitch when
// DDSD_PITCH is set, or dwBackBufferCount with DDSD_BACKBUFFERCOUNT. dwSize is set to sizeof
// before each call.
struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    union {
        DWORD dwBackBufferCount;
        DWORD dwDepth;
    };
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};
using LPDDSURFACEDESC2 = DDSURFACEDESC2*;

// Only the fields that the Blt flags name are read; for a colour fill, that means dwSize and
// dwFillColor.
struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    DWORD dwFillColor;
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};
using LPDDBLTFX = DDBLTFX*;

// Each object counts its references: AddRef and Release return the new count. The protected
// destructor means no caller can delete an object through these pointers, so Release alone ends
// one.
struct IUnknown {
    // By the COM convention, QueryInterface stores a new reference to the requested interface in
    // *object, or fails with E_NOINTERFACE.
    virtual HRESULT QueryInterface(REFIID iid, LPVOID* object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;
};

// The palette declares no methods of its own: it is made by CreatePalette, handed to SetPalette
// and released.
struct IDirectDrawPalette : IUnknown {
  protected:
    ~IDirectDrawPalette() = default;
};
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;

// A clipper either holds a fixed list of rectangles (SetClipList) or follows a window's area
// (SetHWnd).
struct IDirectDrawClipper : IUnknown {
    virtual HRESULT SetClipList(LPRGNDATA clipList, DWORD flags) = 0;
    virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;

  protected:
    ~IDirectDrawClipper() = default;
};
using LPDIRECTDRAWCLIPPER = IDirectDrawClipper*;

struct IDirectDrawSurface4 : IUnknown {
    // A null rectangle stands for the whole surface. GetDC and ReleaseDC come in pairs: a second
    // GetDC before ReleaseDC is what DDERR_DCALREADYCREATED reports. Restore is called after
    // DDERR_SURFACELOST.
    virtual HRESULT Blt(LPRECT destRect, IDirectDrawSurface4* source, LPRECT sourceRect,
                        DWORD flags, LPDDBLTFX bltFx) = 0;
    // Flip swaps the front buffer with the next surface in the chain, or with targetOverride when
    // that is not null.
    virtual HRESULT Flip(IDirectDrawSurface4* targetOverride, DWORD flags) = 0;
    virtual HRESULT GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface4** attached) = 0;
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT GetPixelFormat(LPDDPIXELFORMAT pixelFormat) = 0;
    virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 surfaceDesc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) = 0;
    virtual HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY colorKey) = 0;
    virtual HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) = 0;

  protected:
    ~IDirectDrawSurface4() = default;
};
using LPDIRECTDRAWSURFACE4 = IDirectDrawSurface4*;

// DirectDrawCreate hands out this interface. It has nothing but IUnknown, so the only way on is
// QueryInterface with IID_IDirectDraw4.
struct IDirectDraw : IUnknown {
  protected:
    ~IDirectDraw() = default;
};
using LPDIRECTDRAW = IDirectDraw*;

struct IDirectDraw4 : IUnknown {
    virtual HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) = 0;
    virtual HRESULT CreateSurface(LPDDSURFACEDESC2 surfaceDesc, LPDIRECTDRAWSURFACE4* surface,
                                  IUnknown* outer) = 0;
    // SetCooperativeLevel comes first: exclusive full-screen access is what lets SetDisplayMode
    // and a primary flip chain succeed. DDERR_NOEXCLUSIVEMODE reports the case where it is
    // missing.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // A refreshRate of 0 asks for the mode's default rate.
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                   DWORD flags) = 0;

  protected:
    ~IDirectDraw4() = default;
};
using LPDIRECTDRAW4 = IDirectDraw4*;

// The sizes the platform's records have (those without pointers are the same everywhere).
static_assert(sizeof(DDCOLORKEY) == 8);
static_assert(sizeof(DDPIXELFORMAT) == 32);
static_assert(sizeof(DDSCAPS2) == 16);
// 21 DWORDs of 4 bytes plus two 8-byte colour keys make 84 + 16 = 100 bytes.
static_assert(sizeof(DDBLTFX) == 100);
// The one pointer, lpSurface, sits at offset 36. On 64-bit it is aligned to 40, and the end is
// padded to a multiple of 8: 40 + 8 + 32 + 32 + 16 + 4 = 132, rounded to 136. On 32-bit the total
// is 36 + 4 + 32 + 32 + 16 + 4 = 124.
static_assert(sizeof(DDSURFACEDESC2) == (sizeof(void*) == 4 ? 124 : 136));

// These are the IIDs that QueryInterface compares against with the GUID operator== from types.h.
extern const IID IID_IDirectDraw;
extern const IID IID_IDirectDraw4;

// guid: null for the active display driver.
HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer);
