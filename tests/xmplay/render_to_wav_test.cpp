// Rendering to WAV: exactly the frames asked for, the bytes the player renders through the device
// block after block from the first, and a complete file for every module of the corpus.
#include "audio_output.h"
#include "corpus_modules.h"
#include "memory_module.h"
#include "module_bytes.h"
#include "platform/clock.h"
#include "platform/wave_output.h"
#include "player/kavrin_player.h"
#include "player/player.h"
#include "render_to_wav.h"
#include "wav_bytes.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

using namespace kavrin;

namespace {

using namespace testsupport;
using namespace xmplay;

constexpr std::size_t HeaderBytes = 44;
constexpr std::int32_t Rate = 44100;

std::filesystem::path TempWav(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("xmplay_test_" + name + ".wav");
}

struct HostSongDeleter {
    void operator()(kavrin_song* song) const { kavrin_free(song); }
};
using HostSong = std::unique_ptr<kavrin_song, HostSongDeleter>;

HostSong LoadHostSong(const std::vector<std::uint8_t>& bytes) {
    return HostSong(kavrin_load_memory(bytes.data(), bytes.size(), nullptr));
}

HostSong LoadCorpusModule(const std::string& name) {
    return HostSong(kavrin_load_file((std::string(CORPUS_DIR) + "/" + name).c_str(), nullptr));
}

// The header of a 16-bit stereo file of frameCount frames at rate Hz.
void ExpectWavHeader(const std::vector<std::uint8_t>& wav, std::int32_t rate,
                     std::int64_t frameCount) {
    ASSERT_GE(wav.size(), HeaderBytes);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32At(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32At(wav, 16), 16u);
    EXPECT_EQ(U32At(wav, 20), 1u | 2u << 16); // PCM, 2 channels
    EXPECT_EQ(U32At(wav, 24), static_cast<std::uint32_t>(rate));
    EXPECT_EQ(U32At(wav, 28), static_cast<std::uint32_t>(rate) * 4);
    EXPECT_EQ(U32At(wav, 32), 4u | 16u << 16); // 4 bytes a frame, 16 bits
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32At(wav, 40), frameCount * 4);
    EXPECT_EQ(wav.size(), HeaderBytes + frameCount * 4);
}

const RenderProgress NoProgress = [](std::int64_t, const kavrin_position&) {};

// Exactly frameCount frames, the song's end or not.
RenderLength Frames(std::int64_t frameCount) {
    return {.frameLimit = frameCount, .stopAtSongEnd = false};
}

// What the player renders into its looping buffer before the device starts: its first
// bufferFrames frames, block after block. The virtual clock keeps the fill thread from touching
// the buffer: it never advances while this thread does not wait.
std::vector<std::int16_t> PlayerFirstBuffer(Song* song, std::int32_t rate) {
    platform::UseVirtualClock();
    platform::SelectWaveOutput(platform::WaveOutput::Silence);
    EXPECT_EQ(SoundInit(rate, 0), 1);
    EXPECT_EQ(SongPlay(song), 1);
    std::vector<std::int16_t> pcm(pcmBuffer, pcmBuffer + 2 * std::size_t(bufferFrames));
    SongStop(song);
    SoundClose();
    platform::UseRealClock();
    return pcm;
}

TEST(RenderToWav, WritesTheFramesThePlayerRendersBlockAfterBlock) {
    ModuleBytes bytes =
        std::get<ModuleBytes>(ReadModuleFile(std::string(CORPUS_DIR) + "/song1.xm"));
    ServeModuleBytes(bytes);
    OwnedSong played(SongLoad("song1.xm", nullptr));
    HostSong song = LoadCorpusModule("song1.xm");
    ASSERT_NE(played, nullptr);
    ASSERT_NE(song, nullptr);
    played->profile = ProfileFt2; // the host API's songs play ft2
    for (std::int32_t rate : {Rate, 22050}) {
        std::vector<std::int16_t> reference = PlayerFirstBuffer(played.get(), rate);
        // Not a whole number of blocks.
        const std::int64_t frames = std::int64_t(reference.size() / 2) - 123;
        const auto path = TempWav("reference");
        ASSERT_EQ(RenderToWav(song.get(), rate, Frames(frames), path, NoProgress),
                  RenderResult::Done);

        std::vector<std::uint8_t> wav = ReadBytes(path);
        ExpectWavHeader(wav, rate, frames);
        ASSERT_EQ(wav.size(), HeaderBytes + frames * 4);
        EXPECT_EQ(std::memcmp(wav.data() + HeaderBytes, reference.data(), frames * 4), 0) << rate;
        std::filesystem::remove(path);
    }
}

TEST(RenderToWav, HoldsExactlyTheFramesAskedForAtAnyRate) {
    HostSong song = LoadHostSong(WriteXm(XmModule{}));
    ASSERT_NE(song, nullptr);
    const auto path = TempWav("rates");
    for (std::int32_t rate : {8000, 22050, 44100, 48000, 192000}) {
        for (std::int64_t frames :
             {std::int64_t{1}, std::int64_t{1000}, std::int64_t{rate} * 7 / 3}) {
            ASSERT_EQ(RenderToWav(song.get(), rate, Frames(frames), path, NoProgress),
                      RenderResult::Done);
            ExpectWavHeader(ReadBytes(path), rate, frames);
        }
    }
    std::filesystem::remove(path);
}

TEST(RenderToWav, ReportsProgressAfterEachBlock) {
    HostSong song = LoadHostSong(WriteXm(XmModule{}));
    std::vector<std::int64_t> reported;
    const auto path = TempWav("progress");
    RenderToWav(song.get(), Rate, Frames(RenderChunkFrames + 1000), path,
                [&](std::int64_t n, const kavrin_position&) { reported.push_back(n); });
    EXPECT_EQ(reported, (std::vector<std::int64_t>{RenderChunkFrames, RenderChunkFrames + 1000}));
    std::filesystem::remove(path);
}

TEST(RenderToWav, FailsWhenTheFileCannotBeCreated) {
    HostSong song = LoadHostSong(WriteXm(XmModule{}));
    EXPECT_EQ(RenderToWav(song.get(), Rate, Frames(10), "/nonexistent-dir/out.wav", NoProgress),
              RenderResult::CannotCreate);
}

class CorpusRender : public ::testing::TestWithParam<std::string> {};

// The song's end as rendering finds it is where following the song without the mixer finds it.
TEST_P(CorpusRender, RendersTheWholeSong) {
    HostSong song = LoadCorpusModule(GetParam());
    ASSERT_NE(song, nullptr);
    std::int64_t end = 0;
    ASSERT_EQ(kavrin_song_length(song.get(), Rate, 3600, &end), KAVRIN_OK);
    EXPECT_GT(end, Rate);
    const auto path = TempWav(GetParam());
    RenderLength wholeSong{.frameLimit = std::int64_t{3600} * Rate, .stopAtSongEnd = true};
    ASSERT_EQ(RenderToWav(song.get(), Rate, wholeSong, path, NoProgress), RenderResult::Done);
    ExpectWavHeader(ReadBytes(path), Rate, end);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRender,
                         ::testing::ValuesIn(testsupport::CorpusModules(CORPUS_DIR)),
                         [](const auto& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
