/*
 * Tests DisplayDevice on the DirectDrawTest fixture, which records display modes set and restored,
 * frames presented, calls made, and which DirectDraw objects live or were destroyed, and which can
 * make named calls fail. SetUp gives each test a 320 x 240 popup window at (100, 50). Each test
 * runs Init, then Clear, Present, SetClipRects and Release, and checks the fixture's records.
 * FailCall(name, nth) and FailEveryCall inject failures. The init-failure table drives the check
 * that every object a failed Init made is let go of exactly once.
 */
#include "display/display_device.h"

#include "ddraw_test_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testsupport::DirectDrawTest;

// The test window needs no handling of its own; every message goes to the default procedure.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class DisplayDeviceTest : public DirectDrawTest {
  protected:
    void SetUp() override {
        DirectDrawTest::SetUp();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = PlainWindowProc;
        windowClass.lpszClassName = "DISPLAYTEST";
        RegisterClassExA(&windowClass); // fails harmlessly when an earlier test registered it
        // WS_POPUP has no border, so the client area is the whole 320 x 240 at (100, 50); the
        // windowed present test depends on both the size and the place.
        window = CreateWindowExA(0, "DISPLAYTEST", "display test", WS_POPUP | WS_VISIBLE, 100, 50,
                                 320, 240, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }

    // The window is destroyed before the fixture's own teardown runs.
    void TearDown() override {
        DestroyWindow(window);
        DirectDrawTest::TearDown();
    }

    HWND window = nullptr;
};

TEST_F(DisplayDeviceTest, FullScreenSetsTheModeAndMakesBothBuffersBlack) {
    {
        DisplayDevice display;
        ASSERT_EQ(display.Init(window, 640, 480, 16, 0), 1);
        EXPECT_FALSE(display.windowed);
        EXPECT_EQ(display.bitsPerPixel, 16);
        // Exactly one mode change for one full-screen Init, and at the depth asked for.
        ASSERT_EQ(testsupport::DisplayModesSet().size(), 1u);
        EXPECT_EQ(testsupport::DisplayModesSet()[0].bitsPerPixel, 16);
        EXPECT_NE(display.primary, nullptr);
        EXPECT_NE(display.surface, nullptr);
        EXPECT_EQ(display.palette, nullptr);
        EXPECT_EQ(display.backBufferCaps.dwCaps, static_cast<DWORD>(DDSCAPS_BACKBUFFER));
        // One fill of the front buffer (shown at once), one of the back buffer.
        EXPECT_EQ(CallCount("IDirectDrawSurface4::Blt"), 2);
        ASSERT_EQ(testsupport::PresentedFrames().size(), 1u);
        EXPECT_THAT(testsupport::PresentedFrames()[0].pixels, ::testing::Each(0));

        EXPECT_EQ(display.Release(), 1);
        EXPECT_EQ(display.primary, nullptr);
        EXPECT_EQ(display.surface, nullptr);
        EXPECT_EQ(display.directDraw, nullptr);
        // Release lets go of the objects in this order and restores the mode once.
        EXPECT_THAT(DestroyedDirectDrawObjects(),
                    ElementsAre("primary surface", "back buffer", "DirectDraw"));
        EXPECT_EQ(testsupport::DisplayModeRestores(), 1);
    }
}

// Each of the three full-screen Inits sets a mode of its own, so three are recorded.
TEST_F(DisplayDeviceTest, AnyWindowedValueButOneMeansFullScreen) {
    for (int windowed : {0, 2, -1}) {
        DisplayDevice display;
        ASSERT_EQ(display.Init(window, 640, 480, 16, windowed), 1);
        EXPECT_FALSE(display.windowed);
        EXPECT_NE(display.primary, nullptr);
        display.Release();
    }
    EXPECT_EQ(testsupport::DisplayModesSet().size(), 3u);
}

TEST_F(DisplayDeviceTest, EightBitFullScreenAttachesTheRampPalette) {
    {
        DisplayDevice display;
        ASSERT_EQ(display.Init(window, 640, 480, 8, 0), 1);
        ASSERT_NE(display.palette, nullptr);
        EXPECT_EQ(AttachedPalette(display.primary), display.palette);
        const auto entries = PaletteEntries(display.palette);
        auto same = [](const PALETTEENTRY& entry, int r, int g, int b) {
            return entry.peRed == r && entry.peGreen == g && entry.peBlue == b &&
                   entry.peFlags == PC_NOCOLLAPSE;
        };
        // The palette is four ramps of 64 entries in steps of 4: red 0-63, green 64-127, blue
        // 128-191, grey 192-255. For example, 63 is red 63*4 = 252, 65 is green (65-64)*4 = 4, 130
        // is blue (130-128)*4 = 8, and 255 is grey 252.
        EXPECT_TRUE(same(entries[63], 252, 0, 0));
        EXPECT_TRUE(same(entries[64], 0, 0, 0));
        EXPECT_TRUE(same(entries[65], 0, 4, 0));
        EXPECT_TRUE(same(entries[130], 0, 0, 8));
        EXPECT_TRUE(same(entries[255], 252, 252, 252));
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(entries[i].peFlags, PC_NOCOLLAPSE) << i;
        for (int black : {0, 64, 128, 192})
            EXPECT_TRUE(same(entries[black], 0, 0, 0)) << black;
        display.Release();
        // The palette goes with the destructor; until then it keeps the DirectDraw object.
        EXPECT_THAT(LiveDirectDrawObjects(), ElementsAre("DirectDraw", "palette"));
    }
    // Once the device's scope ends, the palette and the DirectDraw object are gone too.
    EXPECT_THAT(LiveDirectDrawObjects(), IsEmpty());
}

// The rectangles handed to SetClipRects and the bounding rectangle the clipper should then hold.
struct ClipCase {
    std::vector<RECT> rects;
    RECT bound;
};

TEST_F(DisplayDeviceTest, SetClipRectsHandsOverTheRectanglesWithTheirBounds) {
    // The second bound is the smallest left and top (5, 20) with the largest right and bottom (30,
    // 60). An empty list leaves the starting extremes (64000 and -64000) that no rectangle
    // narrowed.
    const ClipCase cases[] = {
        {{{0, 0, 640, 480}}, {0, 0, 640, 480}},
        {{{10, 20, 30, 40}, {5, 50, 25, 60}}, {5, 20, 30, 60}},
        {{}, {64000, 64000, -64000, -64000}},
    };
    for (const ClipCase& test : cases) {
        DisplayDevice display;
        ASSERT_EQ(display.Init(window, 640, 480, 16, 0), 1);
        const int count = static_cast<int>(test.rects.size());
        ASSERT_EQ(display.SetClipRects(count, test.rects.data()), 1);
        ASSERT_NE(display.clipper, nullptr);
        EXPECT_EQ(AttachedClipper(display.surface), display.clipper);
        const ClipperState state = ClipperContents(display.clipper);
        // 32 is the size of RGNDATAHEADER, and each RECT adds 16 bytes to nRgnSize.
        EXPECT_EQ(state.header.dwSize, 32u);
        EXPECT_EQ(state.header.iType, static_cast<DWORD>(RDH_RECTANGLES));
        EXPECT_EQ(state.header.nCount, static_cast<DWORD>(count));
        EXPECT_EQ(state.header.nRgnSize, static_cast<DWORD>(16 * count));
        const RECT& bound = state.header.rcBound;
        EXPECT_EQ(bound.left, test.bound.left);
        EXPECT_EQ(bound.top, test.bound.top);
        EXPECT_EQ(bound.right, test.bound.right);
        EXPECT_EQ(bound.bottom, test.bound.bottom);
        ASSERT_EQ(state.rects.size(), test.rects.size());
        for (std::size_t i = 0; i < test.rects.size(); ++i)
            EXPECT_EQ(state.rects[i].right, test.rects[i].right);
        display.Release();
    }
}

TEST_F(DisplayDeviceTest, ClearFillsTheBackBufferAndAlwaysReturnsOne) {
    DisplayDevice display;
    ASSERT_EQ(display.Init(window, 640, 480, 16, 0), 1);
    EXPECT_EQ(display.Clear(0x1234), 1);
    EXPECT_EQ(PixelAt(display.surface, 639, 479), 0x1234u);
    // A failed fill still returns 1 and leaves the earlier 0x1234 in place.
    FailCall("IDirectDrawSurface4::Blt");
    EXPECT_EQ(display.Clear(0x5555), 1);
    EXPECT_EQ(PixelAt(display.surface, 0, 0), 0x1234u);
    display.Release();
}

TEST_F(DisplayDeviceTest, PresentFlipsTheBackBufferOntoTheScreen) {
    DisplayDevice display;
    ASSERT_EQ(display.Init(window, 640, 480, 16, 0), 1);
    display.Clear(0xABCD);
    EXPECT_EQ(display.Present(), 1);
    const auto& frame = testsupport::PresentedFrames().back();
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_THAT(frame.pixels, ::testing::Each(0xABCD));
    display.Release();
}

TEST_F(DisplayDeviceTest, AFlipThatKeepsFailingSkipsTheFrameAfterAFewTries) {
    DisplayDevice display;
    ASSERT_EQ(display.Init(window, 640, 480, 16, 0), 1);
    const std::size_t framesBefore = testsupport::PresentedFrames().size();
    // Present tries the flip three times, then gives up on the frame but still returns 1. One
    // failure followed by a successful retry shows the frame.
    FailEveryCall("IDirectDrawSurface4::Flip");
    EXPECT_EQ(display.Present(), 1);
    EXPECT_EQ(CallCount("IDirectDrawSurface4::Flip"), 3);
    EXPECT_EQ(testsupport::PresentedFrames().size(), framesBefore);
    ClearFaults();
    FailCall("IDirectDrawSurface4::Flip"); // one failure, then the retry shows the frame
    EXPECT_EQ(display.Present(), 1);
    EXPECT_EQ(testsupport::PresentedFrames().size(), framesBefore + 1);
    display.Release();
}

// A device that was never set up, or whose set-up failed, returns 1 from everything except
// SetClipRects, which returns 0 when there is no surface to clip.
TEST_F(DisplayDeviceTest, ADeviceWithoutSurfacesDoesNothingHarmful) {
    DisplayDevice never;
    EXPECT_EQ(never.Clear(0), 1);
    EXPECT_EQ(never.SetClipRects(1, nullptr), 0);
    EXPECT_EQ(never.Present(), 1);
    EXPECT_EQ(never.Release(), 1);

    DisplayDevice failed;
    FailCall("IDirectDraw4::CreateSurface");
    ASSERT_EQ(failed.Init(window, 640, 480, 16, 0), 0);
    const RECT screen = {0, 0, 640, 480};
    EXPECT_EQ(failed.Clear(0), 1);
    EXPECT_EQ(failed.SetClipRects(1, &screen), 0);
    EXPECT_EQ(failed.Present(), 1);
    EXPECT_EQ(failed.Release(), 1);
}

TEST_F(DisplayDeviceTest, WindowedTakesTheDesktopDepthAndClipsToTheWindow) {
    {
        DisplayDevice display;
        ASSERT_EQ(display.Init(window, 640, 480, 8, 1), 1);
        EXPECT_TRUE(display.windowed);
        // A windowed device ignores the depth argument: no mode is set, no palette is made, and
        // the clipper on the primary holds the window.
        EXPECT_EQ(display.bitsPerPixel, 16); // the desktop's, not the argument
        EXPECT_THAT(testsupport::DisplayModesSet(), IsEmpty());
        EXPECT_EQ(display.palette, nullptr);
        ASSERT_NE(display.clipper, nullptr);
        EXPECT_EQ(AttachedClipper(display.primary), display.clipper);
        EXPECT_EQ(ClipperContents(display.clipper).window, window);
        EXPECT_THAT(testsupport::PresentedFrames(), IsEmpty()); // the primary is not filled

        // The rectangle clipper takes the device's place; the window clipper stays on the primary.
        IDirectDrawClipper* windowClipper = display.clipper;
        const RECT screen = {0, 0, 640, 480};
        ASSERT_EQ(display.SetClipRects(1, &screen), 1);
        EXPECT_NE(display.clipper, windowClipper);
        EXPECT_EQ(AttachedClipper(display.primary), windowClipper);
        display.Release();
    }
    EXPECT_THAT(LiveDirectDrawObjects(), IsEmpty());
}

TEST_F(DisplayDeviceTest, WindowedBitsPerPixelIsMinusOneUntilThePrimaryExists) {
    DisplayDevice display;
    FailCall("IDirectDraw4::CreateSurface");
    ASSERT_EQ(display.Init(window, 640, 480, 16, 1), 0);
    // The windowed depth is read from the primary, so it stays -1 when the primary could not be
    // made.
    EXPECT_EQ(display.bitsPerPixel, -1);
    display.Release();
}

TEST_F(DisplayDeviceTest, WindowedPresentScalesTheBackBufferIntoTheClientArea) {
    DisplayDevice display;
    ASSERT_EQ(display.Init(window, 640, 480, 16, 1), 1);
    display.Clear(0xF800);
    // A half-size blit maps back-buffer (2, 2) and (3, 3) to client (1, 1), which is (101, 51) on
    // the screen. (419, 289) is the client's last pixel, and everything outside stays 0.
    SetPixel(display.surface, 2, 2, 0x001F);
    SetPixel(display.surface, 3, 3, 0x001F);
    EXPECT_EQ(display.Present(), 1);
    ASSERT_EQ(testsupport::PresentedFrames().size(), 1u);
    const auto& frame = testsupport::PresentedFrames()[0];
    auto at = [&](int x, int y) { return frame.pixels[y * frame.width + x]; };
    // The client area is 320 x 240 at (100, 50): half the back buffer's size.
    EXPECT_EQ(at(100, 50), 0xF800);
    EXPECT_EQ(at(419, 289), 0xF800);
    EXPECT_EQ(at(101, 51), 0x001F);
    EXPECT_EQ(at(99, 50), 0);
    EXPECT_EQ(at(100, 49), 0);
    EXPECT_EQ(at(420, 289), 0);
    EXPECT_EQ(at(419, 290), 0);
    display.Release();
}

// Each failing set-up step, what the device lets go of before returning 0 (in the order the
// objects went), and whether the DirectDraw interface is left for Release.
struct InitFailure {
    // nth is which call of that name fails; for example, the second CreateSurface in a windowed
    // Init is the back buffer.
    const char* call;
    int nth;
    int windowed;
    int bitsPerPixel;
    std::vector<std::string> destroyed;
    bool directDrawLeft;
};

// Only a windowed SetCooperativeLevel failure leaves the DirectDraw interface for Release to free.
// The same failure in full screen destroys it within Init.
const InitFailure initFailures[] = {
    {"DirectDrawCreate", 1, 1, 16, {}, false},
    {"IDirectDraw::QueryInterface", 1, 1, 16, {"DirectDraw"}, false},
    {"IDirectDraw4::SetCooperativeLevel", 1, 1, 16, {}, true},
    {"IDirectDraw4::CreateSurface", 1, 1, 16, {"DirectDraw"}, false},
    {"IDirectDraw4::CreateClipper", 1, 1, 16, {"primary surface", "DirectDraw"}, false},
    {"IDirectDrawClipper::SetHWnd", 1, 1, 16, {"clipper", "primary surface", "DirectDraw"}, false},
    {"IDirectDrawSurface4::SetClipper",
     1,
     1,
     16,
     {"clipper", "primary surface", "DirectDraw"},
     false},
    // The clipper is attached to the primary here, so it goes with it.
    {"IDirectDraw4::CreateSurface", 2, 1, 16, {"primary surface", "clipper", "DirectDraw"}, false},
    {"IDirectDraw4::SetCooperativeLevel", 1, 0, 16, {"DirectDraw"}, false},
    {"IDirectDraw4::SetDisplayMode", 1, 0, 16, {"DirectDraw"}, false},
    {"IDirectDraw4::CreateSurface", 1, 0, 16, {"DirectDraw"}, false},
    {"IDirectDrawSurface4::GetAttachedSurface",
     1,
     0,
     16,
     {"primary surface", "back buffer", "DirectDraw"},
     false},
    {"IDirectDraw4::CreatePalette",
     1,
     0,
     8,
     {"primary surface", "back buffer", "DirectDraw"},
     false},
    {"IDirectDrawSurface4::SetPalette",
     1,
     0,
     8,
     {"palette", "primary surface", "back buffer", "DirectDraw"},
     false},
};

TEST_F(DisplayDeviceTest, AFailedInitLetsGoOfWhatItMadeAndReleaseOfNothingTwice) {
    for (const InitFailure& failure : initFailures) {
        SCOPED_TRACE(std::string(failure.call) + " #" + std::to_string(failure.nth) +
                     (failure.windowed == 1 ? " windowed" : " full screen"));
        // Checks and faults are reset for each case, so the destroyed list and the release counts
        // belong to this case alone.
        ResetDirectDrawChecks();
        ClearFaults();
        {
            DisplayDevice display;
            FailCall(failure.call, failure.nth);
            EXPECT_EQ(display.Init(window, 640, 480, failure.bitsPerPixel, failure.windowed), 0);
            EXPECT_THAT(DestroyedDirectDrawObjects(), ElementsAreArray(failure.destroyed));
            EXPECT_EQ(display.directDraw != nullptr, failure.directDrawLeft);
            EXPECT_EQ(display.primary, nullptr);
            EXPECT_EQ(display.surface, nullptr);
            EXPECT_EQ(display.clipper, nullptr);
            EXPECT_EQ(display.palette, nullptr);
            EXPECT_EQ(display.Release(), 1);
            EXPECT_THAT(LiveDirectDrawObjects(), IsEmpty());
        }
        EXPECT_EQ(DoubleReleases(), 0);
        EXPECT_EQ(UsesAfterRelease(), 0);
    }
}

// A failing clip list or attach returns 0. The new clipper stays in the device for Release but is
// not attached to the back buffer.
TEST_F(DisplayDeviceTest, AFailedClipListLeavesTheNewClipperUnattached) {
    for (const char* call :
         {"IDirectDrawClipper::SetClipList", "IDirectDrawSurface4::SetClipper"}) {
        DisplayDevice display;
        ASSERT_EQ(display.Init(window, 640, 480, 16, 0), 1);
        const RECT screen = {0, 0, 640, 480};
        FailCall(call);
        EXPECT_EQ(display.SetClipRects(1, &screen), 0) << call;
        EXPECT_NE(display.clipper, nullptr);
        EXPECT_EQ(AttachedClipper(display.surface), nullptr);
        display.Release();
    }
    // The fault is armed before Init, yet Init still returns 1, so the CreateClipper call that
    // fails is the one SetClipRects makes, and it leaves no clipper.
    FailCall("IDirectDraw4::CreateClipper");
    DisplayDevice display;
    ASSERT_EQ(display.Init(window, 640, 480, 16, 0), 1);
    const RECT screen = {0, 0, 640, 480};
    EXPECT_EQ(display.SetClipRects(1, &screen), 0);
    EXPECT_EQ(display.clipper, nullptr);
    display.Release();
}

} // namespace
