/*
 * Drives the GDI layer against DirectDraw surfaces. SetUp gets an IDirectDraw4 from
 * DirectDrawCreate and takes full-screen exclusive level. MakeSurface sets a 640x480 mode of the
 * wanted depth and makes an offscreen surface. CopyIn turns pixels into a bitmap, selects it into
 * a memory DC and stretches it over the surface's DC, and each test then reads pixels back with
 * PixelAt. TearDown releases the surface, when one was made, before the DirectDraw object.
 */
#include "ddraw_test_fixture.h"
#include "gdi_objects.h"

namespace {

using testsupport::DirectDrawTest;

// A made-up handle, passed only to SetCooperativeLevel.
const HWND someWindow = reinterpret_cast<HWND>(0x10);

class GdiTest : public DirectDrawTest {
  protected:
    void SetUp() override {
        DirectDrawTest::SetUp();
        IDirectDraw* first = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        // The result is not checked; once the first interface is released, directDraw holds its
        // own reference, which TearDown releases.
        first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw));
        first->Release();
        directDraw->SetCooperativeLevel(someWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    }

    void TearDown() override {
        // Only MakeSurface sets surface, and the bitmap test never calls it.
        if (surface != nullptr)
            surface->Release();
        directDraw->Release();
        DirectDrawTest::TearDown();
    }

    void MakeSurface(int bitsPerPixel, int width, int height) {
        // The mode is set first because a surface given no pixel format takes the display's, and
        // that decides how the tests' colours are stored.
        ASSERT_EQ(directDraw->SetDisplayMode(640, 480, bitsPerPixel, 0, 0), DD_OK);
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    }

    // Stretches a bitmap of the given pixels onto the whole surface through GDI.
    BOOL CopyIn(int width, int height, std::vector<std::uint32_t> pixels) {
        HBITMAP bitmap = platform::gdi::CreateBitmapFromImage({width, height, std::move(pixels)});
        HDC memory = CreateCompatibleDC(nullptr);
        SelectObject(memory, bitmap);
        HDC target = nullptr;
        EXPECT_EQ(surface->GetDC(&target), DD_OK);
        // The destination size comes from the surface itself, so the bitmap always covers all of
        // it.
        const auto pixelsOf = platform::testing::SurfaceContents(surface);
        const BOOL copied = StretchBlt(target, 0, 0, pixelsOf.width, pixelsOf.height, memory, 0, 0,
                                       width, height, SRCCOPY);
        surface->ReleaseDC(target);
        // The DC is deleted before the bitmap, because a bitmap still selected into a DC cannot be
        // deleted, as the last test shows.
        EXPECT_TRUE(DeleteDC(memory));
        EXPECT_TRUE(DeleteObject(bitmap));
        return copied;
    }

    IDirectDraw4* directDraw = nullptr;
    IDirectDrawSurface4* surface = nullptr;
};

TEST_F(GdiTest, SixteenBitSurfacesGetRgb565AndDarkColoursBecomeZero) {
    MakeSurface(16, 5, 1);
    ASSERT_TRUE(CopyIn(5, 1, {0xFFFFFF, 0x070307, 0x080408, 0x804020, 0x000000}));
    EXPECT_EQ(PixelAt(surface, 0, 0), 0xFFFFu);
    EXPECT_EQ(PixelAt(surface, 1, 0), 0u); // as transparent as black under key 0
    // Each channel is cut to its top bits: red 0x08 gives 1<<11 = 0x0800, green 0x04 gives 1<<5 =
    // 0x20 and blue 0x08 gives 1, so 0x0821, while 0x07 and 0x03 drop to 0.
    EXPECT_EQ(PixelAt(surface, 2, 0), 0x0821u);
    // Red 0x80>>3 = 16 is 0x8000, green 0x40>>2 = 16 is 0x200 and blue 0x20>>3 = 4, together
    // 0x8204.
    EXPECT_EQ(PixelAt(surface, 3, 0), 0x8204u);
    EXPECT_EQ(PixelAt(surface, 4, 0), 0u);
}

TEST_F(GdiTest, EightBitSurfacesGetTheNearestEntryOfTheirPalette) {
    MakeSurface(8, 4, 1);
    PALETTEENTRY entries[256] = {};
    // Reds from 0 to 252 fill entries 0 to 63, blues fill 128 to 191 and greys fill 192 to 255;
    // entries 64 to 127 stay black, so black appears in several entries.
    for (int i = 0; i < 64; ++i) {
        entries[i] = {static_cast<BYTE>(4 * i), 0, 0, PC_NOCOLLAPSE};
        entries[128 + i] = {0, 0, static_cast<BYTE>(4 * i), PC_NOCOLLAPSE};
        entries[192 + i] = {static_cast<BYTE>(4 * i), static_cast<BYTE>(4 * i),
                            static_cast<BYTE>(4 * i), PC_NOCOLLAPSE};
    }
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(directDraw->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    ASSERT_EQ(surface->SetPalette(palette), DD_OK);
    palette->Release();
    ASSERT_TRUE(CopyIn(4, 1, {0xFC0000, 0x000000, 0x818181, 0x0000C9}));
    // Red 0xFC = 252 = 4*63 matches entry 63 exactly.
    EXPECT_EQ(PixelAt(surface, 0, 0), 63u);
    EXPECT_EQ(PixelAt(surface, 1, 0), 0u); // the first of the black entries
    // Grey 0x81 = 129 is nearest 128 = 4*32, which is entry 192+32 = 224.
    EXPECT_EQ(PixelAt(surface, 2, 0), 224u);
    // Blue 0xC9 = 201 is nearest 200 = 4*50, which is entry 128+50 = 178.
    EXPECT_EQ(PixelAt(surface, 3, 0), 178u);
}

TEST_F(GdiTest, StretchBltScalesWithTheNearestPixel) {
    MakeSurface(16, 4, 2);
    // Two source columns over four destination columns: columns 0 and 1 take white and columns 2
    // and 3 take blue, so the pair either side of the boundary is checked in both rows.
    ASSERT_TRUE(CopyIn(2, 1, {0xFFFFFF, 0x0000FF}));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(PixelAt(surface, 1, y), 0xFFFFu);
        EXPECT_EQ(PixelAt(surface, 2, y), 0x001Fu);
    }
}

TEST_F(GdiTest, StretchBltRefusesWhatItCannotDo) {
    MakeSurface(16, 4, 4);
    HBITMAP bitmap = platform::gdi::CreateBitmapFromImage({2, 2, {1, 2, 3, 4}});
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, bitmap);
    HDC target = nullptr;
    surface->GetDC(&target);
    EXPECT_FALSE(StretchBlt(target, 0, 0, 4, 4, memory, 1, 1, 2, 2, SRCCOPY)); // past the bitmap
    // A raster operation other than SRCCOPY is refused.
    EXPECT_FALSE(StretchBlt(target, 0, 0, 4, 4, memory, 0, 0, 2, 2, 0x00EE0086));
    // The memory DC as target with the surface DC as source fails, and so does a null source DC.
    EXPECT_FALSE(StretchBlt(memory, 0, 0, 4, 4, target, 0, 0, 2, 2, SRCCOPY));
    EXPECT_FALSE(StretchBlt(target, 0, 0, 4, 4, nullptr, 0, 0, 2, 2, SRCCOPY));
    surface->ReleaseDC(target);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(GdiTest, BitmapsAreInOneDcAtATimeAndNotDeletedWhileSelected) {
    HBITMAP bitmap = platform::gdi::CreateBitmapFromImage({3, 2, std::vector<std::uint32_t>(6)});
    BITMAP info{};
    // GetObjectA fills the BITMAP and returns its size; a 4-byte buffer, too small for it, gets 0.
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(GetObjectA(bitmap, 4, &info), 0);

    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    // Selecting returns the DC's default bitmap, which is not null.
    HGDIOBJ previous = SelectObject(first, bitmap);
    EXPECT_NE(previous, nullptr);
    // The bitmap is already selected into first, so it cannot go into second too.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(previous)); // the default bitmap stays
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_TRUE(DeleteDC(second));
    // Once both DCs are gone, the bitmap can be deleted.
    EXPECT_TRUE(DeleteObject(bitmap));
    // Gone handles are refused, not followed.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(first));
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0);
}

} // namespace
