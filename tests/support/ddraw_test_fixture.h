// A test fixture for code on the software DirectDraw: a recording backend, no armed faults, and
// at the end a check that every DirectDraw object went, none twice and none used after it went.
#pragma once

#include "platform/testing/ddraw_checks.h"
#include "platform/testing/faults.h"
#include "platform/win32.h"
#include "recording_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace testsupport {

class DirectDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::testing::ClearFaults();
        platform::testing::ResetDirectDrawChecks();
        UseRecordingBackend();
    }

    void TearDown() override {
        platform::testing::ClearFaults();
        EXPECT_THAT(platform::testing::LiveDirectDrawObjects(), ::testing::IsEmpty());
        EXPECT_EQ(platform::testing::DoubleReleases(), 0);
        EXPECT_EQ(platform::testing::UsesAfterRelease(), 0);
        platform::testing::ResetDirectDrawChecks();
    }

    // The RGB565 or index value at (x, y) of a surface.
    static unsigned PixelAt(IDirectDrawSurface4* surface, int x, int y) {
        const auto pixels = platform::testing::SurfaceContents(surface);
        const BYTE* row = pixels.bytes + y * pixels.pitch;
        if (pixels.bitsPerPixel == 8)
            return row[x];
        return row[2 * x] | row[2 * x + 1] << 8;
    }

    static void SetPixel(IDirectDrawSurface4* surface, int x, int y, unsigned value) {
        const auto pixels = platform::testing::SurfaceContents(surface);
        BYTE* row = pixels.bytes + y * pixels.pitch;
        if (pixels.bitsPerPixel == 8) {
            row[x] = static_cast<BYTE>(value);
        } else {
            row[2 * x] = static_cast<BYTE>(value);
            row[2 * x + 1] = static_cast<BYTE>(value >> 8);
        }
    }
};

} // namespace testsupport
