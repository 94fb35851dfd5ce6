// What the intro finds in its resources: every picture at the size the show draws it, a scroll
// text the font can show, and a module the player loads.
#include "platform/win32.h"
#include "player/player.h"
#include "player/resource_file.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kavrin;

namespace {

// The pixel width and height the bitmap with resource id `id` is expected to have.
struct BitmapSize {
    int id;
    int width;
    int height;
};

TEST(IntroResources, EveryBitmapHasTheSizeTheShowDrawsItAt) {
    const BitmapSize bitmaps[] = {
        {101, 640, 480}, {102, 320, 200}, {103, 210, 18}, {104, 136, 18},
        {105, 238, 18},  {106, 314, 18},  {107, 24, 24},
    };
    for (const BitmapSize& expected : bitmaps) {
        SCOPED_TRACE(expected.id);
        auto bitmap =
            static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(expected.id),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr);
        BITMAP record{};
        GetObjectA(bitmap, sizeof record, &record);
        EXPECT_EQ(record.bmWidth, expected.width);
        EXPECT_EQ(record.bmHeight, expected.height);
        DeleteObject(bitmap);
    }
}

TEST(IntroResources, TheScrollTextFitsAndHasAGlyphForEveryCharacter) {
    // The buffer of 600 is larger than the limit of 511, so a longer text shows up as a length
    // above 511 instead of being silently cut.
    char text[600];
    int length = LoadStringA(GetModuleHandleA(nullptr), 1, text, sizeof text);
    EXPECT_GT(length, 0);
    EXPECT_LE(length, 511);
    for (int i = 0; i < length; ++i)
        EXPECT_TRUE(text[i] >= 32 && text[i] <= 127) << "character " << i;
}

TEST(IntroResources, TheModuleLoads) {
    // The callbacks must be set before SongLoad so the player reads "zorbel.xm" through the
    // Resource* functions.
    SetFileCallbacks(ResourceOpen, ResourceClose, ResourceRead, ResourceSeek, ResourceTell);
    Song* song = SongLoad("zorbel.xm", nullptr);
    ASSERT_NE(song, nullptr);
    EXPECT_GE(song->channelCount, 8);
    SongFree(song);
}

} // namespace
