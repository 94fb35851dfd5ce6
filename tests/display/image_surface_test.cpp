/*
 * Exercises ImageSurface and SpriteImage against a test DirectDraw double: creating off-screen
 * surfaces, loading pictures from module resources or bitmap files, stretching them onto a
 * surface, and blitting them onto a DisplayDevice with colour key 0. Each test opens a display
 * through the fixture, builds an image on that display's DirectDraw object, and checks pixels
 * through PixelAt. The FailCall tests check which object each failing call leaves behind. Images
 * must be released before the fixture's TearDown closes the display. The last test releases the
 * font image after the display's own Release but before the display is destroyed.
 */
#include "display/display_device.h"
#include "display/image_surface.h"
#include "display/sprite_image.h"

#include "ddraw_test_fixture.h"
#include "platform/resources.h"
#include "test_bitmaps.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::DirectDrawTest;
using testsupport::PackedDib24;

const HWND someWindow = reinterpret_cast<HWND>(0x10);

// A colour for every pixel of a 24 x 24 picture, none of them dark enough to be transparent.
std::uint32_t BallColour(int x, int y) {
    // Red starts at 0x80 and x adds at most 23, so red stays in 0x80..0x97 and the RGB565 value
    // always has red bits set. No ball pixel is ever 0, the colour key. Example: (9, 9) gives
    // 0x808080 + 0x090000 + 0x48 = 0x8980C8.
    return 0x808080u + (x << 16) + (y << 3);
}

std::uint16_t Rgb565(std::uint32_t colour) {
    // Keeps the top 5 bits of red (bits 19..23), the top 6 of green (bits 10..15) and the top 5 of
    // blue (bits 3..7). Example: 0x070307 gives 0 in every field, which is why keyDib's grey is
    // transparent.
    return static_cast<std::uint16_t>((colour >> 19 & 0x1F) << 11 | (colour >> 10 & 0x3F) << 5 |
                                      (colour >> 3 & 0x1F));
}

const auto ballDib = PackedDib24(24, 24, BallColour);
// Black, a dark grey that becomes 0 in RGB565, and white.
const auto keyDib = PackedDib24(3, 1, {0x000000, 0x070307, 0xFFFFFF});

// Resource type 2 is RT_BITMAP, so MAKEINTRESOURCE(107) finds the 24 x 24 ball and 108 the
// three-pixel key strip.
const platform::ResourceData testBitmaps[] = {
    {{2, nullptr}, {107, nullptr}, ballDib.data(), static_cast<DWORD>(ballDib.size())},
    {{2, nullptr}, {108, nullptr}, keyDib.data(), static_cast<DWORD>(keyDib.size())},
};

class ImageSurfaceTest : public DirectDrawTest {
  protected:
    void SetUp() override {
        DirectDrawTest::SetUp();
        // Installed before any test loads a bitmap, so LoadImageA and the image loaders can find
        // IDs 107 and 108.
        platform::SetModuleResources(testBitmaps, std::size(testBitmaps));
    }
    void TearDown() override {
        // The display goes first, while the resources and the base fixture still exist, so its
        // DirectDraw objects are released before the base teardown runs.
        CloseDisplay();
        platform::SetModuleResources(nullptr, 0);
        DirectDrawTest::TearDown();
    }

    // The intro's display, full screen and clipped to the screen, until CloseDisplay.
    DisplayDevice& OpenDisplay(int bitsPerPixel = 16) {
        // Closing first lets a test call OpenDisplay again in a loop and get a fresh display each
        // time.
        CloseDisplay();
        device.emplace();
        EXPECT_EQ(device->Init(someWindow, 640, 480, bitsPerPixel, 0), 1);
        const RECT screen = {0, 0, 640, 480};
        // One clip rectangle the size of the screen; without it the clipping test shows that blits
        // reaching past the edge are refused.
        EXPECT_EQ(device->SetClipRects(1, &screen), 1);
        return *device;
    }

    // Releases and destroys the display, as the program's end does.
    void CloseDisplay() {
        if (device)
            device->Release();
        device.reset();
    }

    std::optional<DisplayDevice> device;
};

TEST_F(ImageSurfaceTest, CreateAsksForAnOffscreenSurfaceWithTheCapsGivenAndKeyZero) {
    DisplayDevice& display = OpenDisplay();
    // Both memory kinds must reach the created surface unchanged, with DDSCAPS_OFFSCREENPLAIN
    // always added.
    for (DWORD caps : {DWORD{DDSCAPS_SYSTEMMEMORY}, DWORD{DDSCAPS_VIDEOMEMORY}}) {
        ImageSurface image;
        ASSERT_EQ(image.Create(display.directDraw, 640, 480, caps), 1);
        EXPECT_EQ(image.surfaceDesc.ddsCaps.dwCaps, caps | DDSCAPS_OFFSCREENPLAIN);
        EXPECT_EQ(image.width, 640);
        EXPECT_EQ(image.height, 480);
        EXPECT_EQ(image.bitsPerPixel, 16);
        EXPECT_EQ(image.palette, nullptr);
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(image.surface->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_NE(desc.dwFlags & DDSD_CKSRCBLT, 0u);
        EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceLowValue, 0u);
        EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceHighValue, 0u);
        image.Release();
    }
}

TEST_F(ImageSurfaceTest, AtEightBitsEveryImageHasTheDisplaysRampPalette) {
    DisplayDevice& display = OpenDisplay(8);
    ImageSurface image;
    ASSERT_EQ(image.Create(display.directDraw, 24, 24, DDSCAPS_VIDEOMEMORY), 1);
    EXPECT_EQ(image.bitsPerPixel, 8);
    ASSERT_NE(image.palette, nullptr);
    EXPECT_EQ(AttachedPalette(image.surface), image.palette);
    const auto ours = PaletteEntries(image.palette);
    const auto displays = PaletteEntries(display.palette);
    EXPECT_EQ(std::memcmp(ours.data(), displays.data(), sizeof ours), 0);

    // Loaded pictures take the nearest ramp entry: white is the brightest grey.
    ASSERT_EQ(image.CopyBitmap(MAKEINTRESOURCE(108), 0, 0), 1);
    // CopyBitmap with zero sizes stretches the 3 x 1 strip over 24 columns, 8 columns per pixel.
    // Column 0 is black and maps to ramp index 0. Column 23 is white and maps to index 255.
    EXPECT_EQ(PixelAt(image.surface, 0, 0), 0u);
    EXPECT_EQ(PixelAt(image.surface, 23, 0), 255u);
    image.Release();
}

TEST_F(ImageSurfaceTest, PixelsStoredAsZeroAreTransparent) {
    DisplayDevice& display = OpenDisplay();
    ImageSurface image;
    ASSERT_EQ(image.LoadBitmap(display.directDraw, MAKEINTRESOURCE(108), DDSCAPS_VIDEOMEMORY), 1);
    // The 24-bit grey 0x070307 converts to RGB565 0, the same as black, so both are transparent.
    EXPECT_EQ(PixelAt(image.surface, 1, 0), 0u); // the dark grey became 0
    display.Clear(0x1234);
    // Arguments are destination x, y, width, height, then source x, y. The black and grey pixels
    // leave 0x1234 in place; only the white one is drawn.
    EXPECT_EQ(image.Blit(display, 10, 10, 3, 1, 0, 0), 1);
    EXPECT_EQ(PixelAt(display.surface, 10, 10), 0x1234u);
    EXPECT_EQ(PixelAt(display.surface, 11, 10), 0x1234u);
    EXPECT_EQ(PixelAt(display.surface, 12, 10), 0xFFFFu);
    image.Release();
}

TEST_F(ImageSurfaceTest, BlitCopiesTheSourceRectangleToTheSameSizedDestination) {
    DisplayDevice& display = OpenDisplay();
    ImageSurface image;
    ASSERT_EQ(image.Create(display.directDraw, 48, 24, DDSCAPS_VIDEOMEMORY), 1);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            SetPixel(image.surface, x, y, 1 + x + 48 * y);
    ASSERT_EQ(image.Blit(display, 100, 200, 17, 17, 20, 1), 1);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(PixelAt(display.surface, 100 + x, 200 + y), 1u + (20 + x) + 48 * (1 + y));
    // The neighbours just past the 17 x 17 area, right, below and left, must stay at the new
    // display's 0.
    EXPECT_EQ(PixelAt(display.surface, 117, 200), 0u);
    EXPECT_EQ(PixelAt(display.surface, 100, 217), 0u);
    EXPECT_EQ(PixelAt(display.surface, 99, 200), 0u);
    image.Release();
}

TEST_F(ImageSurfaceTest, BlitsReachingPastTheScreenAreClippedToIt) {
    DisplayDevice& display = OpenDisplay();
    SpriteImage ball;
    ASSERT_EQ(ball.LoadBitmap(display.directDraw, MAKEINTRESOURCE(107), DDSCAPS_VIDEOMEMORY), 1);
    // Only 10 x 10 of the ball lands on the screen, so the bottom-right pixel (639, 479) is source
    // (630 + 9 - 630, 9) = (9, 9).
    EXPECT_EQ(ball.Blit(display, 630, 470, 24, 24, 0, 0), 1);
    EXPECT_EQ(PixelAt(display.surface, 639, 479), Rgb565(BallColour(9, 9)));
    EXPECT_EQ(ball.Blit(display, -20, -5, 24, 24, 0, 0), 1);
    // With the ball at (-20, -5), screen (0, 0) shows source (20, 5) and (3, 18) shows (23, 23).
    // The ball ends at x = 4, so (4, 0) stays 0.
    EXPECT_EQ(PixelAt(display.surface, 0, 0), Rgb565(BallColour(20, 5)));
    EXPECT_EQ(PixelAt(display.surface, 3, 18), Rgb565(BallColour(23, 23)));
    EXPECT_EQ(PixelAt(display.surface, 4, 0), 0u);
    // A blit the clipper removes entirely still counts as success.
    EXPECT_EQ(ball.Blit(display, 640, 100, 24, 24, 0, 0), 1); // wholly off the screen

    // Without the screen's clipper such a blit is refused.
    ball.Release();
    CloseDisplay();
    // This display never gets SetClipRects, so it has no clipper for the blit to use.
    DisplayDevice unclipped;
    ASSERT_EQ(unclipped.Init(someWindow, 640, 480, 16, 0), 1);
    ASSERT_EQ(ball.LoadBitmap(unclipped.directDraw, MAKEINTRESOURCE(107), DDSCAPS_VIDEOMEMORY), 1);
    EXPECT_EQ(ball.Blit(unclipped, 630, 470, 24, 24, 0, 0), 0);
    EXPECT_EQ(PixelAt(unclipped.surface, 639, 479), 0u);
    ball.Release();
    unclipped.Release();
}

TEST_F(ImageSurfaceTest, CopyBitmapStretchesTheBitmapOntoTheWholeSurface) {
    DisplayDevice& display = OpenDisplay();
    // Both 0 (meaning the bitmap's own size) and 48 must double each ball pixel, so surface pixel
    // (x, y) shows ball pixel (x / 2, y / 2).
    for (int size : {0, 48}) {
        ImageSurface image;
        ASSERT_EQ(image.Create(display.directDraw, 48, 48, DDSCAPS_VIDEOMEMORY), 1);
        ASSERT_EQ(image.CopyBitmap(MAKEINTRESOURCE(107), size, size), 1);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(PixelAt(image.surface, x, y), Rgb565(BallColour(x / 2, y / 2)))
                    << x << "," << y << " loaded at " << size;
        image.Release();
    }
}

TEST_F(ImageSurfaceTest, StretchBitmapTakesAPartOrWithZeroSizesTheWholeBitmap) {
    DisplayDevice& display = OpenDisplay();
    ImageSurface image;
    ASSERT_EQ(image.Create(display.directDraw, 24, 24, DDSCAPS_VIDEOMEMORY), 1);
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(107), IMAGE_BITMAP, 0, 0, 0));
    // The right half of the bitmap, 12 columns from x = 12, is stretched over 24 columns. Surface
    // column 23 shows ball column 12 + 23 / 2 = 23, and rows map one to one.
    ASSERT_EQ(image.StretchBitmap(bitmap, 12, 0, 12, 0), 1);
    EXPECT_EQ(PixelAt(image.surface, 0, 5), Rgb565(BallColour(12, 5)));
    EXPECT_EQ(PixelAt(image.surface, 23, 5), Rgb565(BallColour(23, 5)));
    ASSERT_EQ(image.StretchBitmap(bitmap, 0, 0, 0, 0), 1);
    EXPECT_EQ(PixelAt(image.surface, 0, 5), Rgb565(BallColour(0, 5)));
    // A null bitmap handle is refused with 0.
    EXPECT_EQ(image.StretchBitmap(nullptr, 0, 0, 0, 0), 0);
    DeleteObject(bitmap);
    image.Release();
}

TEST_F(ImageSurfaceTest, LoadBitmapFallsBackToABitmapFile) {
    const std::string path = ::testing::TempDir() + "image_surface_test_ball.bmp";
    {
        const auto file = testsupport::BmpFile(ballDib);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }
    DisplayDevice& display = OpenDisplay();
    ImageSurface image;
    // The path is not a resource ID, so LoadBitmap must read the file instead.
    ASSERT_EQ(image.LoadBitmap(display.directDraw, path.c_str(), DDSCAPS_VIDEOMEMORY), 1);
    EXPECT_EQ(image.width, 24);
    EXPECT_EQ(PixelAt(image.surface, 7, 3), Rgb565(BallColour(7, 3)));
    image.Release();
    std::remove(path.c_str());
}

TEST_F(ImageSurfaceTest, LoadBitmapOfAMissingNameReturnsZeroAndMakesNoSurface) {
    DisplayDevice& display = OpenDisplay();
    // Covers both a resource ID with no entry and a file path that does not exist.
    for (LPCSTR name : {static_cast<LPCSTR>(MAKEINTRESOURCE(999)), "/no/such/picture.bmp"}) {
        ImageSurface image;
        EXPECT_EQ(image.LoadBitmap(display.directDraw, name, DDSCAPS_VIDEOMEMORY), 0);
        EXPECT_EQ(image.surface, nullptr);
        EXPECT_EQ(image.CopyBitmap(name, 0, 0), 0);
    }
    // Only the display's four objects remain, so neither failed load left a surface behind.
    EXPECT_THAT(LiveDirectDrawObjects(),
                ElementsAre("DirectDraw", "primary surface", "back buffer", "clipper"));
}

TEST_F(ImageSurfaceTest, LoadBitmapReportsSuccessEvenWhenNoSurfaceCanBeMade) {
    DisplayDevice& display = OpenDisplay();
    SpriteImage ball;
    // Makes the surface creation inside LoadBitmap fail, while LoadBitmap itself still returns 1.
    FailCall("IDirectDraw4::CreateSurface");
    EXPECT_EQ(ball.LoadBitmap(display.directDraw, MAKEINTRESOURCE(107), DDSCAPS_VIDEOMEMORY), 1);
    EXPECT_EQ(ball.surface, nullptr);
    // Drawing it fails harmlessly.
    EXPECT_EQ(ball.Blit(display, 0, 0, 24, 24, 0, 0), 0);
    // Releasing an image whose surface is null still returns 1.
    EXPECT_EQ(ball.Release(), 1);
}

// Each failing step of Create at 8 bits per pixel and what goes before it returns 0.
TEST_F(ImageSurfaceTest, AFailedCreateLetsGoOfWhatItMade) {
    struct Case {
        const char* call;
        std::vector<std::string> destroyed;
    };
    // Listed in Create's order at 8 bits: surface, palette, SetPalette. Each case names what that
    // failure must destroy, newest first.
    const Case cases[] = {
        {"IDirectDraw4::CreateSurface", {}},
        {"IDirectDraw4::CreatePalette", {"off-screen surface"}},
        {"IDirectDrawSurface4::SetPalette", {"palette", "off-screen surface"}},
    };
    for (const Case& test : cases) {
        DisplayDevice& display = OpenDisplay(8);
        // Clears the checks after the display opens, so only objects made by Create are counted as
        // destroyed.
        ResetDirectDrawChecks();
        ImageSurface image;
        FailCall(test.call);
        EXPECT_EQ(image.Create(display.directDraw, 24, 24, DDSCAPS_VIDEOMEMORY), 0) << test.call;
        EXPECT_EQ(image.surface, nullptr);
        EXPECT_EQ(image.palette, nullptr);
        EXPECT_THAT(DestroyedDirectDrawObjects(), ::testing::ElementsAreArray(test.destroyed))
            << test.call;
        // Releasing the failed image must not release anything a second time; DoubleReleases
        // checks this below.
        image.Release();
        CloseDisplay();
        EXPECT_THAT(LiveDirectDrawObjects(), IsEmpty()) << test.call;
        EXPECT_EQ(DoubleReleases(), 0) << test.call;
    }
}

TEST_F(ImageSurfaceTest, StretchBitmapFailsOnAFailedRestoreOrGetDc) {
    DisplayDevice& display = OpenDisplay();
    // Each call fails once inside StretchBitmap. The surface must stay at 0, and the bitmap must
    // not be left selected into a memory DC.
    for (const char* call : {"IDirectDrawSurface4::Restore", "IDirectDrawSurface4::GetDC"}) {
        ImageSurface image;
        ASSERT_EQ(image.Create(display.directDraw, 24, 24, DDSCAPS_VIDEOMEMORY), 1);
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(107), IMAGE_BITMAP, 0, 0, 0));
        FailCall(call);
        EXPECT_EQ(image.StretchBitmap(bitmap, 0, 0, 0, 0), 0) << call;
        EXPECT_EQ(PixelAt(image.surface, 5, 5), 0u) << call;
        EXPECT_TRUE(DeleteObject(bitmap)) << call; // no memory DC still holds it
        image.Release();
    }
}

TEST_F(ImageSurfaceTest, WithoutAMemoryDcStretchBitmapSaysSoAndCopiesNothing) {
    DisplayDevice& display = OpenDisplay();
    ImageSurface image;
    ASSERT_EQ(image.Create(display.directDraw, 24, 24, DDSCAPS_VIDEOMEMORY), 1);
    FailCall("CreateCompatibleDC");
    ::testing::internal::CaptureStderr();
    // A failed CreateCompatibleDC still lets CopyBitmap return 1, but it prints the message to
    // stderr and copies no pixels.
    EXPECT_EQ(image.CopyBitmap(MAKEINTRESOURCE(107), 0, 0), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "createcompatible dc failed\n");
    EXPECT_EQ(PixelAt(image.surface, 5, 5), 0u);
    image.Release();
}

// As at the program's end: the display is released, then the font atlas, then the display is
// destroyed (its palette goes last).
TEST_F(ImageSurfaceTest, ImagesReleasedAfterTheDisplayAreStillSafe) {
    // At 8 bits the image holds its own palette, which must survive the display's Release being
    // called first.
    DisplayDevice& display = OpenDisplay(8);
    ImageSurface font;
    ASSERT_EQ(font.LoadBitmap(display.directDraw, MAKEINTRESOURCE(107), DDSCAPS_VIDEOMEMORY), 1);
    display.Release();
    EXPECT_EQ(font.Release(), 1);
    CloseDisplay();
    EXPECT_THAT(LiveDirectDrawObjects(), IsEmpty());
}

} // namespace
