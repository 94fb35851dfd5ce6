/*
 * Tests the DirectDraw layer: creation and interface counting, surface descriptions and pixel
 * formats, flipping to the backend's presented frames, colour-keyed, stretched, clipped and
 * overlapping blits, clip-list checks, DC locking, lost surfaces, object lifetimes and the
 * double-release checks. DirectDrawLayerTest opens DirectDraw in exclusive mode at 640 x 480 and
 * records objects made through Keep, releasing them newest first in TearDown before the base
 * fixture's own teardown. Pixels are set and read with SetPixel and PixelAt, and object lifetimes
 * are observed by name through LiveDirectDrawObjects and DestroyedDirectDrawObjects.
 */
#include "ddraw_test_fixture.h"

#include <cstring>
#include <vector>

namespace {

using namespace platform::testing;
using ::testing::ElementsAre;
using testsupport::DirectDrawTest;

const HWND someWindow = reinterpret_cast<HWND>(0x10);

// dwSize is filled in because the layer refuses records of any other size.
DDSURFACEDESC2 OffscreenDesc(int width, int height) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    return desc;
}

DDBLTFX FillFx(DWORD colour) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    return fx;
}

// A clip list of the given rectangles with a correct header.
std::vector<BYTE> ClipList(const std::vector<RECT>& rects) {
    // The block is the header followed by the rectangles; two rectangles give nCount 2 and
    // nRgnSize 32, two 16-byte RECTs, and the bounds are left at zero.
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATAHEADER header{sizeof(RGNDATAHEADER),
                         RDH_RECTANGLES,
                         static_cast<DWORD>(rects.size()),
                         static_cast<DWORD>(rects.size() * sizeof(RECT)),
                         {0, 0, 0, 0}};
    std::memcpy(block.data(), &header, sizeof header);
    // An empty vector's data may be null, so the copy is skipped rather than passing it to memcpy.
    if (!rects.empty())
        std::memcpy(block.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
    return block;
}

class DirectDrawLayerTest : public DirectDrawTest {
  protected:
    // Releasing newest first lets surfaces and clippers go before the DirectDraw object that made
    // them.
    void TearDown() override {
        for (auto object = kept.rbegin(); object != kept.rend(); ++object)
            (*object)->Release();
        DirectDrawTest::TearDown();
    }

    // A DirectDraw object in exclusive mode at 640 x 480 at the given depth.
    static IDirectDraw4* OpenDirectDraw(int bitsPerPixel) {
        // EXPECT rather than ASSERT is used here and in the helpers below, because a fatal
        // assertion can only return from a function returning void.
        IDirectDraw* first = nullptr;
        IDirectDraw4* directDraw = nullptr;
        EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        EXPECT_EQ(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw)),
                  DD_OK);
        // The IDirectDraw4 reference keeps the object alive, since both interfaces share one
        // count.
        first->Release();
        EXPECT_EQ(directDraw->SetCooperativeLevel(someWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE),
                  DD_OK);
        EXPECT_EQ(directDraw->SetDisplayMode(640, 480, bitsPerPixel, 0, 0), DD_OK);
        return directDraw;
    }

    static IDirectDrawSurface4* NewSurface(IDirectDraw4* directDraw, int width, int height) {
        DDSURFACEDESC2 desc = OffscreenDesc(width, height);
        IDirectDrawSurface4* surface = nullptr;
        EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    // A primary with one back buffer; the test releases it.
    static IDirectDrawSurface4* NewFlippingPrimary(IDirectDraw4* directDraw) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        IDirectDrawSurface4* primary = nullptr;
        EXPECT_EQ(directDraw->CreateSurface(&desc, &primary, nullptr), DD_OK);
        return primary;
    }

    // The back buffer goes with its primary; it is not released on its own.
    static IDirectDrawSurface4* BackBufferOf(IDirectDrawSurface4* primary) {
        DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
        IDirectDrawSurface4* back = nullptr;
        EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
        return back;
    }

    // Objects released, in reverse order, when the test ends.
    template <typename Object> Object* Keep(Object* object) {
        kept.push_back(object);
        return object;
    }

    IDirectDraw4* Open(int bitsPerPixel) { return Keep(OpenDirectDraw(bitsPerPixel)); }

    IDirectDrawSurface4* MakeSurface(IDirectDraw4* directDraw, int width, int height) {
        return Keep(NewSurface(directDraw, width, height));
    }

    IDirectDrawSurface4* MakeKeyedSurface(IDirectDraw4* directDraw, int width, int height) {
        IDirectDrawSurface4* surface = MakeSurface(directDraw, width, height);
        // A key range of 0 to 0 makes only the value 0 transparent when blitting from this surface
        // with DDBLT_KEYSRC.
        DDCOLORKEY key{0, 0};
        EXPECT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        return surface;
    }

    IDirectDrawClipper* MakeClipper(IDirectDraw4* directDraw) {
        IDirectDrawClipper* clipper = nullptr;
        EXPECT_EQ(directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
        return Keep(clipper);
    }

    // Filled by Keep and emptied only through TearDown's releases.
    std::vector<IUnknown*> kept;
};

TEST_F(DirectDrawLayerTest, WithoutADisplayCreateFailsAndSaysWhyOnOneLine) {
    testsupport::UseBackendWithoutDisplay("no X server on :0");
    // The out pointer starts non-null to show that a failed create sets it to null.
    IDirectDraw* first = reinterpret_cast<IDirectDraw*>(0x1);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(FAILED(DirectDrawCreate(nullptr, &first, nullptr)));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, nullptr);
    EXPECT_THAT(said, ::testing::HasSubstr("no X server on :0"));
    // The first newline being the last character means the reason is printed on exactly one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1);
}

TEST_F(DirectDrawLayerTest, InterfacesShareOneCountAndTheObjectGoesWithTheLastReference) {
    IDirectDraw* first = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    IDirectDraw4* directDraw = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw)),
              DD_OK);
    // Two references: one from creation and one from the query.
    EXPECT_EQ(ReferenceCount(directDraw), 2u);
    void* other = reinterpret_cast<void*>(0x1);
    // An unknown interface id fails with E_NOINTERFACE and clears the out pointer.
    EXPECT_EQ(first->QueryInterface(IID{1, 2, 3, {}}, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // Release returns the remaining count, and the object is destroyed only when it reaches zero.
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(directDraw->Release(), 0u);
    EXPECT_THAT(DestroyedDirectDrawObjects(), ElementsAre("DirectDraw"));
}

TEST_F(DirectDrawLayerTest, RecordsOfTheWrongSizeAreRefused) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* surface = MakeSurface(directDraw, 8, 8);

    DDSURFACEDESC2 desc = OffscreenDesc(8, 8);
    // CreateSurface refuses a record size it does not accept and leaves the out pointer null.
    desc.dwSize = 124 - 1;
    IDirectDrawSurface4* refused = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &refused, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(surface->GetSurfaceDesc(&desc), DDERR_INVALIDPARAMS);
    DDPIXELFORMAT format{};
    // A zeroed DDPIXELFORMAT has dwSize 0, so it is refused like the wrong-sized surface record.
    EXPECT_EQ(surface->GetPixelFormat(&format), DDERR_INVALIDPARAMS);
    DDBLTFX fx = FillFx(1);
    fx.dwSize = 0;
    // A colour fill needs a DDBLTFX of the right size; both a zero size and no record at all are
    // refused.
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr),
              DDERR_INVALIDPARAMS);
}

TEST_F(DirectDrawLayerTest, OffscreenSurfacesTakeTheDisplayPixelFormat) {
    for (int depth : {8, 16}) {
        IDirectDraw4* directDraw = Open(depth);
        IDirectDrawSurface4* surface = MakeSurface(directDraw, 5, 3);
        DDPIXELFORMAT format{};
        format.dwSize = sizeof format;
        ASSERT_EQ(surface->GetPixelFormat(&format), DD_OK);
        // Off-screen surfaces follow the display depth: at 16 bits they use 5-6-5 masks, at 8 bits
        // palette indices.
        EXPECT_EQ(format.dwRGBBitCount, static_cast<DWORD>(depth));
        if (depth == 16) {
            EXPECT_EQ(format.dwRBitMask, 0xF800u);
            EXPECT_EQ(format.dwGBitMask, 0x07E0u);
            EXPECT_EQ(format.dwBBitMask, 0x001Fu);
        } else {
            EXPECT_NE(format.dwFlags & DDPF_PALETTEINDEXED8, 0u);
        }
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_EQ(desc.dwWidth, 5u);
        EXPECT_EQ(desc.dwHeight, 3u);
        // The caps read back are exactly the ones requested, with nothing added.
        EXPECT_EQ(desc.ddsCaps.dwCaps, static_cast<DWORD>(DDSCAPS_OFFSCREENPLAIN));
    }
}

TEST_F(DirectDrawLayerTest, FlipShowsTheBackBufferAndTheChainGoesWithThePrimary) {
    IDirectDraw4* directDraw = Open(16);
    // Open's SetDisplayMode is the only mode recorded so far.
    EXPECT_EQ(testsupport::DisplayModesSet().size(), 1u);
    IDirectDrawSurface4* primary = NewFlippingPrimary(directDraw);
    ASSERT_NE(primary, nullptr);
    IDirectDrawSurface4* back = BackBufferOf(primary);

    DDBLTFX fx = FillFx(0x1234);
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    // Flip hands the back buffer to the backend as one 640 x 480 frame, so the fill colour appears
    // at its first and last pixel.
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);

    const auto& frames = testsupport::PresentedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].width, 640);
    EXPECT_EQ(frames[0].pixels[0], 0x1234);
    EXPECT_EQ(frames[0].pixels[640 * 480 - 1], 0x1234);
    // After the swap the back buffer holds the old front buffer, which was never drawn, so it
    // reads 0.
    EXPECT_EQ(PixelAt(back, 0, 0), 0u); // the old front buffer
    // Only the primary can flip; its back buffer cannot.
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);

    // The primary is not kept, because releasing it also destroys its back buffer, primary first.
    primary->Release();
    EXPECT_THAT(DestroyedDirectDrawObjects(), ElementsAre("primary surface", "back buffer"));
}

TEST_F(DirectDrawLayerTest, AtEightBitsTheFlipShowsIndicesThroughThePrimaryPalette) {
    IDirectDraw4* directDraw = Open(8);
    IDirectDrawSurface4* primary = NewFlippingPrimary(directDraw);
    ASSERT_NE(primary, nullptr);
    PALETTEENTRY entries[256] = {};
    entries[7] = {252, 0, 0, PC_NOCOLLAPSE};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(directDraw->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    ASSERT_EQ(primary->SetPalette(palette), DD_OK);
    // The count the primary holds keeps the palette alive after this release.
    palette->Release(); // the primary keeps it

    IDirectDrawSurface4* back = BackBufferOf(primary);
    DDBLTFX fx = FillFx(7);
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // Entry 7 is red 252; at 16 bits 252 >> 3 is 31 in the 5-bit red field, and 31 << 11 gives
    // 0xF800.
    EXPECT_EQ(testsupport::PresentedFrames().back().pixels[100], 0xF800);

    primary->Release();
}

TEST_F(DirectDrawLayerTest, SourceKeyLeavesKeyedPixelsAndAKeyRangeCoversItsValues) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* target = MakeSurface(directDraw, 4, 1);
    IDirectDrawSurface4* source = MakeKeyedSurface(directDraw, 4, 1);
    const unsigned sourceRow[] = {0, 5, 9, 0xFFFF};
    for (int x = 0; x < 4; ++x) {
        SetPixel(source, x, 0, sourceRow[x]);
        SetPixel(target, x, 0, 0x7777);
    }
    // With the key 0 to 0, only pixel 0 is skipped, so the target keeps 0x7777 there, while 5 and
    // 0xFFFF are copied.
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(PixelAt(target, 0, 0), 0x7777u);
    EXPECT_EQ(PixelAt(target, 1, 0), 5u);
    EXPECT_EQ(PixelAt(target, 3, 0), 0xFFFFu);

    DDCOLORKEY range{4, 9};
    // DDCKEY_COLORSPACE makes the key a range inclusive at both ends: 5 and 9 are now skipped,
    // while 0, outside the range, is copied.
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &range), DD_OK);
    for (int x = 0; x < 4; ++x)
        SetPixel(target, x, 0, 0x7777);
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(PixelAt(target, 0, 0), 0u);
    EXPECT_EQ(PixelAt(target, 1, 0), 0x7777u);
    EXPECT_EQ(PixelAt(target, 2, 0), 0x7777u);
    EXPECT_EQ(PixelAt(target, 3, 0), 0xFFFFu);

    // Without the flag the key is not applied.
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Pixel 5, which the range key skipped, is copied again.
    EXPECT_EQ(PixelAt(target, 1, 0), 5u);
}

TEST_F(DirectDrawLayerTest, KeyedBlitsOfLongRowsMatchPixelByPixel) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* target = MakeSurface(directDraw, 37, 2);
    IDirectDrawSurface4* source = MakeKeyedSurface(directDraw, 37, 2);
    for (int x = 0; x < 37; ++x) {
        // Every third pixel is 0 and keyed, over an odd width of 37: x = 3 keeps the target's 7,
        // while x = 4 gets 1004.
        SetPixel(source, x, 1, x % 3 == 0 ? 0 : 1000 + x);
        SetPixel(target, x, 1, 7);
    }
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
    for (int x = 0; x < 37; ++x)
        EXPECT_EQ(PixelAt(target, x, 1), x % 3 == 0 ? 7u : 1000u + x) << x;
}

TEST_F(DirectDrawLayerTest, BltStretchesTheSourceRectangleOntoTheDestination) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* source = MakeSurface(directDraw, 2, 2);
    IDirectDrawSurface4* target = MakeSurface(directDraw, 4, 4);
    SetPixel(source, 0, 0, 1);
    SetPixel(source, 1, 0, 2);
    SetPixel(source, 0, 1, 3);
    SetPixel(source, 1, 1, 4);
    // Null rectangles mean whole surfaces, so the 2 x 2 source is stretched to 4 x 4 by repeating
    // each pixel: target (3, 2) comes from source (1, 1), which is 4.
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    const unsigned expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(target, x, y), expected[y][x]) << x << "," << y;
}

TEST_F(DirectDrawLayerTest, BlitsPastTheSurfaceFailWithoutAClipperAndAreClippedWithOne) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* target = MakeSurface(directDraw, 640, 480);
    IDirectDrawSurface4* sprite = MakeSurface(directDraw, 24, 24);
    DDBLTFX fx = FillFx(0x0F0F);
    sprite->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);

    // This rectangle reaches 14 pixels past the right and bottom edges; without a clipper the blit
    // is refused and leaves the target untouched.
    RECT past = {630, 470, 654, 494};
    RECT whole = {0, 0, 24, 24};
    EXPECT_EQ(target->Blt(&past, sprite, &whole, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(PixelAt(target, 635, 475), 0u);

    IDirectDrawClipper* clipper = MakeClipper(directDraw);
    auto list = ClipList({{0, 0, 640, 480}});
    ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(list.data()), 0), DD_OK);
    ASSERT_EQ(target->SetClipper(clipper), DD_OK);
    // With a clip list covering the surface, only the visible part is drawn, from (630, 470) to
    // (639, 479).
    EXPECT_EQ(target->Blt(&past, sprite, &whole, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(PixelAt(target, 630, 470), 0x0F0Fu);
    EXPECT_EQ(PixelAt(target, 639, 479), 0x0F0Fu);
    // Clipped on the left and top, the visible part runs from x 0 to 3 and y 0 to 19; the right
    // edge 4 is exclusive, so (4, 0) stays 0.
    RECT beforeLeft = {-20, -4, 4, 20};
    EXPECT_EQ(target->Blt(&beforeLeft, sprite, &whole, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(PixelAt(target, 3, 19), 0x0F0Fu);
    EXPECT_EQ(PixelAt(target, 4, 0), 0u);
}

TEST_F(DirectDrawLayerTest, AClipListConfinesBlitsToItsRectangles) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* target = MakeSurface(directDraw, 10, 10);
    IDirectDrawClipper* clipper = MakeClipper(directDraw);
    // The second rectangle runs past the 10 x 10 surface, yet the fill still reaches (9, 9); the
    // first rectangle's right edge is exclusive, so (2, 0) stays 0.
    auto list = ClipList({{0, 0, 2, 2}, {8, 8, 20, 20}});
    ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(list.data()), 0), DD_OK);
    ASSERT_EQ(target->SetClipper(clipper), DD_OK);
    DDBLTFX fx = FillFx(9);
    ASSERT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(PixelAt(target, 1, 1), 9u);
    EXPECT_EQ(PixelAt(target, 9, 9), 9u);
    EXPECT_EQ(PixelAt(target, 5, 5), 0u);
    EXPECT_EQ(PixelAt(target, 2, 0), 0u);
}

TEST_F(DirectDrawLayerTest, MalformedClipListsAreRefused) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawClipper* clipper = MakeClipper(directDraw);
    struct Case {
        const char* what;
        void (*spoil)(RGNDATAHEADER&);
    };
    // Each case spoils one header field; an nCount of 0x10000000 times 16 bytes wraps a 32-bit
    // value to zero.
    const Case cases[] = {
        {"header size", [](RGNDATAHEADER& h) { h.dwSize = 16; }},
        {"region type", [](RGNDATAHEADER& h) { h.iType = 2; }},
        {"region size below the count", [](RGNDATAHEADER& h) { h.nRgnSize = 16; }},
        {"absurd count", [](RGNDATAHEADER& h) { h.nCount = 0x10000000; }},
    };
    for (const Case& test : cases) {
        auto list = ClipList({{0, 0, 1, 1}, {2, 2, 3, 3}});
        test.spoil(*reinterpret_cast<RGNDATAHEADER*>(list.data()));
        EXPECT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(list.data()), 0),
                  DDERR_INVALIDCLIPLIST)
            << test.what;
    }
    auto list = ClipList({{0, 0, 1, 1}});
    // A nonzero flags argument is refused even with a well-formed list.
    EXPECT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(list.data()), 1),
              DDERR_INVALIDPARAMS);
    // None of the refused lists is stored.
    EXPECT_FALSE(ClipperContents(clipper).hasClipList);
}

TEST_F(DirectDrawLayerTest, BlitsWithoutAUsableSourceFail) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* target = MakeSurface(directDraw, 8, 8);
    IDirectDrawSurface4* source = MakeSurface(directDraw, 4, 4);
    RECT outside = {2, 2, 6, 6};
    // A plain copy needs a source; a source rectangle outside the 4 x 4 source, a key blit from an
    // unkeyed source and an inverted destination each fail.
    EXPECT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(target->Blt(nullptr, source, &outside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(target->Blt(nullptr, source, nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
    RECT inverted = {4, 4, 2, 2};
    EXPECT_EQ(target->Blt(&inverted, source, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(DirectDrawLayerTest, ASurfaceCopiedOntoItselfOverlapsCorrectly) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* surface = MakeSurface(directDraw, 4, 1);
    for (int x = 0; x < 4; ++x)
        SetPixel(surface, x, 0, x + 1);
    RECT from = {0, 0, 3, 1};
    // The regions overlap by two pixels; copying 1 2 3 4 one place right must give 1 1 2 3, with
    // no pixel smeared along the row.
    RECT to = {1, 0, 4, 1};
    ASSERT_EQ(surface->Blt(&to, surface, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(PixelAt(surface, 1, 0), 1u);
    EXPECT_EQ(PixelAt(surface, 2, 0), 2u);
    EXPECT_EQ(PixelAt(surface, 3, 0), 3u);
}

TEST_F(DirectDrawLayerTest, ASurfaceIsBusyWhileItsDcIsOut) {
    IDirectDraw4* directDraw = Open(16);
    IDirectDrawSurface4* surface = MakeSurface(directDraw, 4, 4);
    HDC dc = nullptr;
    // While the DC is out, a second GetDC and any blit are refused, and ReleaseDC makes the
    // surface usable again.
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    HDC second = nullptr;
    EXPECT_EQ(surface->GetDC(&second), DDERR_DCALREADYCREATED);
    DDBLTFX fx = FillFx(1);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
    EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
}

TEST_F(DirectDrawLayerTest, LostSurfacesRefuseEveryUseUntilRestoredAndComeBackEmpty) {
    IDirectDraw4* directDraw = Open(16);
    // The primary is kept because it is released here as a whole; its back buffer goes with it.
    IDirectDrawSurface4* primary = Keep(NewFlippingPrimary(directDraw));
    IDirectDrawSurface4* back = BackBufferOf(primary);
    IDirectDrawSurface4* image = MakeSurface(directDraw, 4, 4);
    DDSURFACEDESC2 desc = OffscreenDesc(4, 4);
    // A system-memory surface is not lost and keeps its 0x1234 through LoseSurfaces.
    desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface4* inSystemMemory = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &inSystemMemory, nullptr), DD_OK);
    Keep(inSystemMemory);
    DDBLTFX fx = FillFx(0x1234);
    for (IDirectDrawSurface4* surface : {back, image, inSystemMemory})
        ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);

    LoseSurfaces();
    HDC dc = nullptr;
    EXPECT_EQ(image->GetDC(&dc), DDERR_SURFACELOST);
    EXPECT_EQ(image->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
    // A blit fails whenever the target or the source is lost, even if the other side is in system
    // memory.
    EXPECT_EQ(back->Blt(nullptr, inSystemMemory, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(inSystemMemory->Blt(nullptr, image, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(PixelAt(inSystemMemory, 0, 0), 0x1234u);

    // The primary brings its back buffer back with it.
    ASSERT_EQ(primary->Restore(), DD_OK);
    ASSERT_EQ(image->Restore(), DD_OK);
    EXPECT_EQ(PixelAt(back, 0, 0), 0u);
    // Restored surfaces come back cleared to 0, not with their old contents.
    EXPECT_EQ(PixelAt(image, 0, 0), 0u);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(image->Blt(nullptr, inSystemMemory, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Copying from the surviving system-memory surface redraws the image.
    EXPECT_EQ(PixelAt(image, 0, 0), 0x1234u);
}

TEST_F(DirectDrawLayerTest, ObjectsKeepTheirDirectDrawAliveUntilTheyGo) {
    // None of these objects are kept: the test releases them itself, and DirectDraw goes first.
    IDirectDraw4* directDraw = OpenDirectDraw(16);
    IDirectDrawSurface4* surface = NewSurface(directDraw, 4, 4);
    IDirectDrawClipper* clipper = nullptr;
    directDraw->CreateClipper(0, &clipper, nullptr);
    directDraw->Release();
    EXPECT_THAT(LiveDirectDrawObjects(),
                ElementsAre("DirectDraw", "off-screen surface", "clipper"));
    // DirectDraw stays alive while its surface and clipper exist, so the display mode is not yet
    // restored.
    EXPECT_EQ(testsupport::DisplayModeRestores(), 0);
    surface->Release();
    clipper->Release();
    EXPECT_THAT(DestroyedDirectDrawObjects(),
                ElementsAre("off-screen surface", "clipper", "DirectDraw"));
    // The last dependent's release destroys DirectDraw last and restores the display mode once.
    EXPECT_EQ(testsupport::DisplayModeRestores(), 1);
}

TEST_F(DirectDrawLayerTest, ASecondReleaseIsCountedNotFollowed) {
    IDirectDraw4* directDraw = OpenDirectDraw(16);
    IDirectDrawSurface4* surface = NewSurface(directDraw, 4, 4);
    surface->Release();
    // The second release returns 0 and is counted instead of acting on the freed object; the blit
    // after it fails with DDERR_INVALIDOBJECT and is counted as a use after release.
    EXPECT_EQ(surface->Release(), 0u);
    DDBLTFX fx = FillFx(1);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDOBJECT);
    directDraw->Release();
    EXPECT_EQ(DoubleReleases(), 1);
    EXPECT_EQ(UsesAfterRelease(), 1);
    // Clears both counts before the test ends.
    ResetDirectDrawChecks();
}

} // namespace
