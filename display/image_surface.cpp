#include "display/image_surface.h"

#include <cstring>

namespace {

BITMAP BitmapRecord(HBITMAP bitmap) {
    BITMAP record;
    std::memset(&record, 0, sizeof record);
    GetObjectA(bitmap, sizeof(BITMAP), &record);
    return record;
}

} // namespace

ImageSurface::ImageSurface() = default;

ImageSurface::~ImageSurface() = default;

int ImageSurface::Create(IDirectDraw4* directDraw, int width, int height, DWORD caps) {
    // A second Create replaces the image instead of leaking the first surface.
    Release();
    this->width = width;
    this->height = height;
    if (directDraw == nullptr)
        return 0;

    if (FAILED(CreatePlainSurface(directDraw, caps | DDSCAPS_OFFSCREENPLAIN)))
        return 0;

    bitsPerPixel = PixelDepth(surface);

    // Each image has a palette of its own, equal to the display's.
    if (bitsPerPixel == 8) {
        if (FAILED(CreateRampPalette(directDraw))) {
            Release();
            return 0;
        }
        if (FAILED(surface->SetPalette(palette))) {
            Release();
            return 0;
        }
    }

    DDCOLORKEY key;
    key.dwColorSpaceLowValue = 0;
    key.dwColorSpaceHighValue = 0;
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
    return 1;
}

HBITMAP ImageSurface::LoadBitmapHandle(LPCSTR name, int cx, int cy) {
    HANDLE bitmap =
        LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, cx, cy, LR_CREATEDIBSECTION);
    if (bitmap == nullptr)
        bitmap =
            LoadImageA(nullptr, name, IMAGE_BITMAP, cx, cy, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    return static_cast<HBITMAP>(bitmap);
}

int ImageSurface::LoadBitmap(IDirectDraw4* directDraw, LPCSTR name, DWORD caps) {
    HBITMAP bitmap = LoadBitmapHandle(name, 0, 0);
    if (bitmap == nullptr)
        return 0;
    const BITMAP info = BitmapRecord(bitmap);
    // A surface that cannot be made or filled is not reported: blits from it fail.
    Create(directDraw, info.bmWidth, info.bmHeight, caps);
    StretchBitmap(bitmap, 0, 0, 0, 0);
    DeleteObject(bitmap);
    RememberBitmap(name, 0, 0);
    return 1;
}

int ImageSurface::CopyBitmap(LPCSTR name, int cx, int cy) {
    HBITMAP bitmap = LoadBitmapHandle(name, cx, cy);
    if (bitmap == nullptr)
        return 0;
    StretchBitmap(bitmap, 0, 0, 0, 0);
    DeleteObject(bitmap);
    RememberBitmap(name, cx, cy);
    return 1;
}

void ImageSurface::RememberBitmap(LPCSTR name, int cx, int cy) {
    bitmapName = name;
    bitmapCx = cx;
    bitmapCy = cy;
}

int ImageSurface::Restore() {
    // An image that could not be made has nothing to restore.
    if (surface == nullptr)
        return 1;
    // CopyBitmap restores the surface before it fills it.
    if (bitmapName != nullptr)
        return CopyBitmap(bitmapName, bitmapCx, bitmapCy);
    return SUCCEEDED(surface->Restore()) ? 1 : 0;
}

int ImageSurface::StretchBitmap(HBITMAP bitmap, int srcX, int srcY, int srcW, int srcH) {
    if (bitmap == nullptr || surface == nullptr)
        return 0;
    if (FAILED(surface->Restore()))
        return 0;

    // Without a memory DC the copy below does nothing, and that is not reported.
    HDC memoryDc = CreateCompatibleDC(nullptr);
    if (memoryDc == nullptr)
        OutputDebugStringA("createcompatible dc failed\n");
    SelectObject(memoryDc, bitmap);

    const BITMAP info = BitmapRecord(bitmap);
    if (srcW == 0)
        srcW = info.bmWidth;
    if (srcH == 0)
        srcH = info.bmHeight;

    ResetSurfaceDesc(DDSD_HEIGHT | DDSD_WIDTH);
    surface->GetSurfaceDesc(&surfaceDesc);

    HDC surfaceDc = nullptr;
    if (surface->GetDC(&surfaceDc) != DD_OK) {
        DeleteDC(memoryDc);
        return 0;
    }
    StretchBlt(surfaceDc, 0, 0, static_cast<int>(surfaceDesc.dwWidth),
               static_cast<int>(surfaceDesc.dwHeight), memoryDc, srcX, srcY, srcW, srcH, SRCCOPY);
    surface->ReleaseDC(surfaceDc);
    DeleteDC(memoryDc);
    return 1;
}

int ImageSurface::Blit(SurfaceBase& dest, int x, int y, int w, int h, int srcX, int srcY) {
    // Without a destination there is nothing to draw on; without an image Blt itself refuses.
    if (dest.surface == nullptr)
        return 0;
    RECT destRect = {x, y, x + w, y + h};
    RECT sourceRect = {srcX, srcY, srcX + w, srcY + h};
    const HRESULT result =
        dest.surface->Blt(&destRect, surface, &sourceRect, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    if (result == DDERR_SURFACELOST)
        dest.lost = true;
    return SUCCEEDED(result) ? 1 : 0;
}

int ImageSurface::Release() {
    if (palette != nullptr)
        palette->Release();
    palette = nullptr;
    if (surface != nullptr)
        surface->Release();
    surface = nullptr;
    bitmapName = nullptr;
    return 1;
}
