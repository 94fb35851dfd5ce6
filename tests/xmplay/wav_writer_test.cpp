// The WAV file is complete however the writer ends: finished, or destroyed part way.
#include "tools/xmplay/wav_writer.h"

#include "tests/xmplay/wav_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace xmplay;
using namespace testsupport;

// One fixed temporary file, shared by the tests that write it and removed at their end.
const std::filesystem::path Path = std::filesystem::temp_directory_path() / "xmplay_wav_test.wav";

// A frame is two 16-bit samples: 2 frames from the first four values and 1 from the last two make
// 12 data bytes. Leaving scope alone must write the sizes 36 + 12 and 12 into the header.
TEST(WavWriter, DestroyedWriterLeavesTheSizesOfWhatItWrote) {
    const std::int16_t frames[] = {1, -1, 0x1234, -0x1234, 32767, -32768};
    {
        WavWriter wav;
        ASSERT_TRUE(wav.Open(Path, 48000));
        ASSERT_TRUE(wav.Write(frames, 2));
        ASSERT_TRUE(wav.Write(frames + 4, 1));
        EXPECT_EQ(wav.FramesWritten(), 3);
    }
    std::vector<std::uint8_t> bytes = ReadBytes(Path);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(U32At(bytes, 4), 36u + 12u);
    EXPECT_EQ(U32At(bytes, 24), 48000u);
    EXPECT_EQ(U32At(bytes, 40), 12u);
    // Little-endian values, left then right.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 44, bytes.begin() + 52),
              (std::vector<std::uint8_t>{0x01, 0x00, 0xFF, 0xFF, 0x34, 0x12, 0xCC, 0xED}));
    std::filesystem::remove(Path);
}

// After Finish the file is a bare 44-byte header. A second Finish still succeeds, and Write
// returns false without adding bytes.
TEST(WavWriter, FinishTwiceAndWriteAfterFinishAreHarmless) {
    WavWriter wav;
    ASSERT_TRUE(wav.Open(Path, 44100));
    EXPECT_TRUE(wav.Finish());
    EXPECT_TRUE(wav.Finish());
    const std::int16_t frame[] = {0, 0};
    EXPECT_FALSE(wav.Write(frame, 1));
    EXPECT_EQ(ReadBytes(Path).size(), 44u);
    std::filesystem::remove(Path);
}

// Finish on a writer whose Open failed still reports success.
TEST(WavWriter, OpenFailsWhereNoFileCanBeCreated) {
    WavWriter wav;
    EXPECT_FALSE(wav.Open("/nonexistent-dir/out.wav", 44100));
    EXPECT_TRUE(wav.Finish());
}

} // namespace
