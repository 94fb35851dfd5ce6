// The position heard through the device when the fill thread is held up, on the virtual clock: a
// tick that takes `stall` ms of the clock while the capture device goes on playing. Each position
// read is checked against what the device really played: the song's frames it names, unless it
// says the device replays an earlier pass of the buffer, which only happens around the stall.
#include "audio_output.h"
#include "device_position.h"
#include "memory_module.h"
#include "platform/clock.h"
#include "platform/wave_output.h"
#include "player/kavrin_player.h"
#include "player/player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;

constexpr int Rate = 44100;
constexpr std::int64_t BlockFrames = 884;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Stereo frames as 32-bit words, so that a block compares with one memcmp.
std::vector<std::uint32_t> Frames(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::uint32_t> frames(size / 4);
    std::memcpy(frames.data(), bytes, frames.size() * 4);
    return frames;
}

std::atomic<int> stallMs{0};
void (*songTick)(Song*) = nullptr;

// The song's own tick, then the stall when one is asked for: the fill thread is held up halfway
// through a block, the hardest place for it.
void StallingTick(Song* song) {
    songTick(song);
    if (int ms = stallMs.exchange(0))
        Sleep(static_cast<DWORD>(ms));
}

struct Reading {
    HeardPosition heard;
    DWORD tick;
};

// The song rendered through the host API, with where it stands at the start of each block.
struct Reference {
    std::vector<std::uint32_t> frames;
    std::vector<kavrin_position> blockStarts;
};

Reference Render(const std::vector<std::uint8_t>& module, std::int64_t blocks) {
    Reference reference;
    kavrin_song* song = kavrin_load_memory(module.data(), module.size(), nullptr);
    kavrin_set_profile(song, KAVRIN_PROFILE_SEED); // as SongLoad's song plays
    EXPECT_EQ(kavrin_start(song, Rate), KAVRIN_OK);
    std::vector<std::int16_t> block(2 * BlockFrames);
    for (std::int64_t i = 0; i < blocks; ++i) {
        kavrin_position start{};
        kavrin_rendered_position(song, &start);
        reference.blockStarts.push_back(start);
        EXPECT_EQ(kavrin_render_int16(song, block.data(), BlockFrames), BlockFrames);
        auto frames = Frames(reinterpret_cast<const std::uint8_t*>(block.data()), BlockFrames * 4);
        reference.frames.insert(reference.frames.end(), frames.begin(), frames.end());
    }
    kavrin_free(song);
    return reference;
}

struct Case {
    int bufferMs; // the setting: the player keeps twice that ahead
    int stallMs;
    // Where the stall starts: one that spans the device's return to the buffer's start leaves the
    // fill thread waiting for the device's next pass, which a count of blocks missed.
    DWORD stallAt;
};

// How gtest shows a case, instead of its bytes.
void PrintTo(const Case& test, std::ostream* out) {
    *out << "buffer " << test.bufferMs << " ms, stall " << test.stallMs << " ms at " << test.stallAt
         << " ms";
}

class HeardPositionTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        platform::UseVirtualClock();
        platform::SelectWaveOutput(platform::WaveOutput::Capture, wavPath);
        module = ReadFile(std::string(CORPUS_DIR) + "/mph.xm");
        ServeModuleFromMemory(module.data(), module.size());
    }
    void TearDown() override {
        SoundClose();
        kavrin_set_buffer_length(1000);
        std::remove(wavPath.c_str());
        platform::SelectWaveOutput(platform::WaveOutput::AudioDeviceOrSilence);
        platform::UseRealClock();
    }

    std::string wavPath = testing::TempDir() + "heard_position_" +
                          std::to_string(GetParam().bufferMs) + "_" +
                          std::to_string(GetParam().stallMs) + ".wav";
    std::vector<std::uint8_t> module;
};

TEST_P(HeardPositionTest, NamesWhatTheDevicePlaysThroughAStall) {
    const Case test = GetParam();
    const DWORD stallAt = test.stallAt;
    // After the stall the device may play one more pass of the buffer before it is caught up.
    const DWORD caughtUp = stallAt + test.stallMs + 2 * (2 * test.bufferMs) + 100;
    ASSERT_EQ(kavrin_set_buffer_length(test.bufferMs), KAVRIN_OK);
    ASSERT_EQ(SoundInit(Rate, 0), 1);
    Song* song = SongLoad("mph.xm", nullptr);
    ASSERT_NE(song, nullptr);
    songTick = song->tickCallback;
    song->tickCallback = StallingTick;
    ASSERT_EQ(SongPlay(song), 1);
    const DWORD start = GetTickCount();
    std::vector<Reading> readings;
    for (DWORD now = 0; now < caughtUp + 1000; now = GetTickCount() - start) {
        if (now >= stallAt && test.stallMs > 0 && readings.back().tick < stallAt)
            stallMs = test.stallMs;
        HeardPosition heard{};
        ASSERT_TRUE(HeardPositionNow(heard));
        readings.push_back({heard, now});
        Sleep(7);
    }
    SongFree(song);
    SoundClose();

    std::vector<std::uint8_t> wav = ReadFile(wavPath);
    ASSERT_GT(wav.size(), 44u);
    std::vector<std::uint32_t> played = Frames(wav.data() + 44, wav.size() - 44);
    Reference reference = Render(module, readings.back().heard.songFrame / BlockFrames + 2);
    int replays = 0;
    for (const Reading& reading : readings) {
        const HeardPosition& heard = reading.heard;
        SCOPED_TRACE("at " + std::to_string(reading.tick) + " ms, device frame " +
                     std::to_string(heard.frame) + ", song frame " +
                     std::to_string(heard.songFrame));
        std::int64_t blockStart = heard.frame / BlockFrames * BlockFrames;
        ASSERT_LE(blockStart + BlockFrames, static_cast<std::int64_t>(played.size()));
        const std::uint32_t* heardFrames = played.data() + blockStart;
        // The block it names: the one being heard, or the last one heard before a replay.
        std::int64_t songBlock = heard.replay
                                     ? heard.songFrame / BlockFrames - 1
                                     : (heard.songFrame - (heard.frame - blockStart)) / BlockFrames;
        ASSERT_GE(songBlock, 0);
        const kavrin_position& expected = reference.blockStarts[songBlock];
        EXPECT_EQ(heard.order, expected.order);
        EXPECT_EQ(heard.pattern, expected.pattern);
        EXPECT_EQ(heard.row, expected.row);
        EXPECT_FALSE(heard.ended);
        if (heard.replay) {
            ++replays;
            EXPECT_EQ(heard.songFrame % BlockFrames, 0);
            EXPECT_TRUE(reading.tick >= stallAt && reading.tick < caughtUp) << "a replay";
        } else {
            EXPECT_EQ((heard.songFrame - (heard.frame - blockStart)) % BlockFrames, 0);
            EXPECT_EQ(std::memcmp(heardFrames, reference.frames.data() + songBlock * BlockFrames,
                                  BlockFrames * 4),
                      0)
                << "the device plays other sound than the position says";
        }
    }
    // A stall longer than the buffer leaves the device nothing new to play.
    if (test.stallMs > 2 * test.bufferMs) {
        EXPECT_GT(replays, 0);
    }
    if (test.stallMs == 0) {
        EXPECT_EQ(replays, 0);
    }
}

// The default buffer of two seconds and the 200 ms xmplay keeps.
INSTANTIATE_TEST_SUITE_P(Stalls, HeardPositionTest,
                         ::testing::Values(Case{1000, 0, 1950}, Case{1000, 150, 1950},
                                           Case{1000, 600, 1950}, Case{1000, 3000, 1950},
                                           Case{100, 0, 1100}, Case{100, 150, 1100},
                                           Case{100, 600, 1100}, Case{100, 3000, 1100}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "buffer" + std::to_string(info.param.bufferMs) + "ms_stall" +
                                    std::to_string(info.param.stallMs) + "ms";
                         });

} // namespace
