// Outside the reference checks, as in the shipping program, a released DirectDraw object is freed
// at once: a program that creates and releases its objects all along does not grow.
#include "allocation_counter.h"
#include "platform/testing/ddraw_checks.h"
#include "platform/win32.h"
#include "recording_backend.h"

#include <gtest/gtest.h>

namespace {

const HWND someWindow = reinterpret_cast<HWND>(0x10);

// A DirectDraw object in full-screen mode with a flipping primary, an off-screen surface, a
// clipper and a palette, all released again.
void CreateAndReleaseEverything() {
    IDirectDraw* first = nullptr;
    IDirectDraw4* directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    ASSERT_EQ(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw)),
              DD_OK);
    first->Release();
    ASSERT_EQ(directDraw->SetCooperativeLevel(someWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE),
              DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);

    DDSURFACEDESC2 primaryDesc{};
    primaryDesc.dwSize = sizeof primaryDesc;
    primaryDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    primaryDesc.dwBackBufferCount = 1;
    IDirectDrawSurface4* primary = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&primaryDesc, &primary, nullptr), DD_OK);

    DDSURFACEDESC2 imageDesc{};
    imageDesc.dwSize = sizeof imageDesc;
    imageDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    imageDesc.dwWidth = 64;
    imageDesc.dwHeight = 32;
    imageDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface4* image = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&imageDesc, &image, nullptr), DD_OK);

    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(directDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
    clipper->Release();

    image->Release();
    primary->Release();
    directDraw->Release();
}

TEST(DirectDrawRelease, ObjectsReleasedOutsideTheChecksAreFreed) {
    if (!testsupport::ReplacesCAllocation())
        GTEST_SKIP() << "the sanitizers' allocator keeps its own count";
    platform::testing::EndDirectDrawChecks();
    // The backend forgets the display modes it recorded on every round.
    testsupport::UseRecordingBackend();
    CreateAndReleaseEverything(); // what is made once for good
    const long before = testsupport::LiveBytes();
    for (int round = 0; round < 100; ++round) {
        testsupport::UseRecordingBackend();
        CreateAndReleaseEverything();
    }
    EXPECT_EQ(testsupport::LiveBytes(), before);
    EXPECT_TRUE(platform::testing::LiveDirectDrawObjects().empty());
}

} // namespace
