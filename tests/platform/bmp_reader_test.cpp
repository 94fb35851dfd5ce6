/*
 * Checks the BMP reader behind LoadImageA against fixture pairs: each .bmp has a .rgb file holding
 * the same 7 x 5 picture as raw R, G, B bytes, as a reference tool reads it back. Good fixtures
 * are loaded both from file and as packed resources installed through SetModuleResources, and
 * their pixels are compared channel by channel. Damaged and cut-short files must yield nothing
 * from ReadBmpFile or ReadPackedDib. The LoadImageA tests cover scaling to a requested size and
 * the refusal of names, types and flags it cannot load.
 */
#include "bmp_reader.h"
#include "platform/resources.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing fixture gives an empty vector rather than an error, so callers that need the file
// check for emptiness themselves.
Bytes ReadFixture(const std::string& name) {
    std::ifstream file(std::string(BMP_FIXTURES) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::string FixturePath(const std::string& name) {
    return std::string(BMP_FIXTURES) + "/" + name;
}

// The 7 x 5 picture as 0x00RRGGBB, from an R, G, B byte file.
std::vector<std::uint32_t> ReadRgb(const std::string& name) {
    const Bytes bytes = ReadFixture(name);
    std::vector<std::uint32_t> pixels;
    // The bound takes only complete triples, so one or two trailing bytes are dropped; bytes 0x12
    // 0x34 0x56 become the pixel 0x123456.
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels.push_back(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    return pixels;
}

// Each name is used with both a .bmp and a .rgb suffix, so every entry needs both files.
const char* const goodFixtures[] = {
    "rgb24_v5",    "rgb24_v3",  "rgb24_core",        "rgb24_v3_topdown", "argb32_v5",
    "xrgb32_v3",   "pal8_v5",   "pal8_v3",           "pal8_v3_topdown",  "pal8_rle_v5",
    "pal8_rle_v3", "pal4_v3",   "pal4_core",         "pal4_v3_topdown",  "mono1_v4",
    "mono1_v3",    "rgb565_v5", "rgb565_v5_topdown", "rgb555_v5",
};

struct BadFixture {
    const char* name;
    bool inFileHeader; // the damage is in the file header, which a resource does not have
};

// Only the entries marked true are left out of the packed-resource read, since their damage lies
// in the first 14 bytes that a resource lacks.
const BadFixture badFixtures[] = {
    {"bad_truncated_pixels", false}, {"bad_truncated_palette", false},
    {"bad_truncated_header", false}, {"bad_huge_width", false},
    {"bad_huge_height", false},      {"bad_zero_width", false},
    {"bad_odd_depth", false},        {"bad_two_planes", false},
    {"bad_jpeg_compressed", false},  {"bad_too_many_colours", false},
    {"bad_header_size", false},      {"bad_rle_top_down", false},
    {"bad_rle_without_end", false},  {"bad_pixels_past_end", true},
    {"bad_not_bmp", true},
};

// The pixels as ImageMagick itself reads the file back. 16-bit channels widened to 8 bits may
// differ by one: tools round that widening differently.
void ExpectPixels(const std::vector<std::uint32_t>& pixels, const std::string& name) {
    const auto expected = ReadRgb(name + ".rgb");
    // rfind from position 0 is a prefix test, so the tolerance of one applies only to names
    // starting with "rgb5"; every other fixture must match exactly.
    const int tolerance = name.rfind("rgb5", 0) == 0 ? 1 : 0;
    ASSERT_EQ(pixels.size(), expected.size()) << name;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {16, 8, 0}) {
            // Each channel is compared on its own, so a fault in one channel is reported against
            // that pixel without hiding the others.
            const int ours = pixels[i] >> shift & 0xFF, theirs = expected[i] >> shift & 0xFF;
            EXPECT_LE(std::abs(ours - theirs), tolerance) << name << " pixel " << i;
        }
}

// The bits are read as width times height 32-bit values with no row padding; for the comparisons
// to pass, the loader must store rows top-down as 0x00RRGGBB, whatever row order the file has.
std::vector<std::uint32_t> BitmapPixels(HANDLE bitmap) {
    BITMAP info{};
    // GetObjectA returns the number of bytes it wrote; a short or failed call would leave bmBits
    // null for the read below.
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    const auto* bits = static_cast<const std::uint32_t*>(info.bmBits);
    return {bits, bits + info.bmWidth * info.bmHeight};
}

TEST(BmpReaderTest, ReadsEveryDepthAndHeaderImageMagickWrites) {
    for (const char* fixture : goodFixtures) {
        HANDLE bitmap = LoadImageA(nullptr, FixturePath(std::string(fixture) + ".bmp").c_str(),
                                   IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        ASSERT_NE(bitmap, nullptr) << fixture;
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        // All good fixtures are 7 x 5, the size of their .rgb counterparts.
        EXPECT_EQ(info.bmWidth, 7) << fixture;
        EXPECT_EQ(info.bmHeight, 5) << fixture;
        ExpectPixels(BitmapPixels(bitmap), fixture);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// Bitmap resources are the file without its 14-byte file header.
TEST(BmpReaderTest, ReadsTheSamePicturesAsPackedResources) {
    for (const char* fixture : goodFixtures) {
        const Bytes file = ReadFixture(std::string(fixture) + ".bmp");
        // Type 2 is the Win32 bitmap resource type; the data starts past the 14-byte file header,
        // and its length shrinks by the same 14 bytes.
        const platform::ResourceData resource = {
            {2, nullptr}, {101, nullptr}, file.data() + 14, static_cast<DWORD>(file.size() - 14)};
        // Each call replaces the single installed resource, so id 101 always names the current
        // fixture; the reset after the loop leaves later tests with no module resources.
        platform::SetModuleResources(&resource, 1);
        HANDLE bitmap = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(101), IMAGE_BITMAP, 0,
                                   0, LR_CREATEDIBSECTION);
        ASSERT_NE(bitmap, nullptr) << fixture;
        ExpectPixels(BitmapPixels(bitmap), fixture);
        DeleteObject(bitmap);
    }
    platform::SetModuleResources(nullptr, 0);
}

TEST(BmpReaderTest, DamagedFilesYieldNoBitmap) {
    for (auto [name, inFileHeader] : badFixtures) {
        const Bytes file = ReadFixture(std::string(name) + ".bmp");
        // An empty read means a missing fixture, which would otherwise pass because nothing loads.
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_FALSE(platform::bmp::ReadBmpFile(file.data(), file.size())) << name;
        // The size guard keeps the resource slice from starting past the end of a file shorter
        // than its own file header.
        if (!inFileHeader && file.size() > 14) {
            EXPECT_FALSE(platform::bmp::ReadPackedDib(file.data() + 14, file.size() - 14)) << name;
        }
    }
}

// Under the address sanitizer this also shows that no cut is read past.
TEST(BmpReaderTest, EveryCutShortFileYieldsNoBitmap) {
    for (const char* fixture : goodFixtures) {
        const Bytes file = ReadFixture(std::string(fixture) + ".bmp");
        // Every prefix from 0 bytes up to one byte short of the whole file is tried: a 100-byte
        // file gives 100 cuts. Each cut is copied into its own vector, so reading at its end
        // touches memory past the allocation.
        for (std::size_t size = 0; size < file.size(); ++size) {
            Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(platform::bmp::ReadBmpFile(cut.data(), cut.size()))
                << fixture << " cut to " << size;
        }
    }
}

TEST(LoadImageTest, ScalesToTheRequestedSizeAndZeroKeepsTheOwnSize) {
    const std::string path = FixturePath("rgb24_v3.bmp");
    const auto original = ReadRgb("rgb24_v3.rgb");
    // A request of 14 x 10 doubles each axis of the 7 x 5 picture; each pixel repeats its source,
    // so pixel (13, 9) must equal original (6, 4).
    HANDLE doubled = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 14, 10, LR_LOADFROMFILE);
    ASSERT_NE(doubled, nullptr);
    const auto pixels = BitmapPixels(doubled);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x)
            ASSERT_EQ(pixels[y * 14 + x], original[(y / 2) * 7 + x / 2]) << x << "," << y;
    DeleteObject(doubled);

    // A zero height keeps the file's own 5 rows, while the width is still scaled to 14.
    HANDLE wider = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 14, 0, LR_LOADFROMFILE);
    BITMAP info{};
    GetObjectA(wider, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 14);
    EXPECT_EQ(info.bmHeight, 5);
    DeleteObject(wider);
}

TEST(LoadImageTest, RefusesWhatItCannotLoad) {
    const std::string path = FixturePath("rgb24_v3.bmp");
    EXPECT_EQ(LoadImageA(nullptr, "/no/such/file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    // A numbered name is no path; it must not be followed as a pointer.
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCE(107), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    // The path is valid, so only the type other than IMAGE_BITMAP makes this load fail.
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr);
    // Without LR_LOADFROMFILE and with no module, the name is not read as a path.
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);
    // Resource 107 is not among the module's resources, which were cleared after the
    // packed-resource test.
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(107), IMAGE_BITMAP, 0, 0, 0),
              nullptr);
}

} // namespace
