// GDI: bitmaps, device contexts and the stretch blit, plus LoadImageA and the palette and region
// records that DirectDraw shares with GDI.
#pragma once

#include "platform/win32/types.h"

// LoadImageA
#define IMAGE_BITMAP 0
// With LR_LOADFROMFILE, name is a file path; otherwise it names a bitmap resource of the instance.
// LR_CREATEDIBSECTION asks for a DIB section whose pixels GetObjectA reports in BITMAP.bmBits.
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_CREATEDIBSECTION 0x2000

// Raster operations.
#define SRCCOPY static_cast<DWORD>(0x00CC0020)

// PALETTEENTRY.peFlags
#define PC_RESERVED 0x01
// These values are peFlags bits and combine by OR.
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// RGNDATAHEADER.iType
#define RDH_RECTANGLES 1

// BITMAPINFOHEADER.biCompression
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

// PALETTEENTRY stores red first, while RGBQUAD stores blue first, so copying colours between the
// two swaps bytes 0 and 2.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
using LPPALETTEENTRY = PALETTEENTRY*;

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};

// A region: the header, then nCount RECTs.
struct RGNDATA {
    // Buffer only marks where the rectangles begin. A region of n rectangles takes
    // sizeof(RGNDATAHEADER) + 16·n bytes; two rectangles take 32 + 32 = 64.
    RGNDATAHEADER rdh;
    char Buffer[1];
};
using LPRGNDATA = RGNDATA*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    // bmBits is set only for a DIB section.
    LPVOID bmBits;
};

// A positive biHeight means the rows are stored bottom-up, and a negative one top-down. Each row
// is padded to a multiple of 4 bytes, so a 3-pixel 8-bit row takes 4.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
// Packing to 2 keeps the file layout: 2 + 4 + 2 + 2 + 4 = 14 bytes. Natural alignment would put
// bfSize at offset 4 and make the record 16 bytes.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

static_assert(sizeof(PALETTEENTRY) == 4);
static_assert(sizeof(RGNDATAHEADER) == 32);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// The result is an HBITMAP for IMAGE_BITMAP and is cast to that type by the caller.
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
// SelectObject returns the object it replaced. That object is selected back before DeleteDC so
// that the bitmap can be deleted.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
int WINAPI GetObjectA(HANDLE object, int size, LPVOID buffer);
BOOL WINAPI DeleteObject(HGDIOBJ object);
BOOL WINAPI StretchBlt(HDC destination, int xDest, int yDest, int wDest, int hDest, HDC source,
                       int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
