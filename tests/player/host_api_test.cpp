// The host API as a program outside the tree uses it: loading with a reason, rendering into its
// own buffers, the song's end, seeking, muting, volume, one song at a time, and the position the
// device plays when the player drives it.
#include "memory_module.h"
#include "platform/clock.h"
#include "platform/wave_output.h"
#include "platform/win32.h"
#include "player/kavrin_player.h"
#include "player/player.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

constexpr int Rate = 44100;
// bleep.xm ends after this many frames at 44100 Hz: where it would play its first row again.
constexpr long BleepFrames = 105840;

struct SongDeleter {
    void operator()(kavrin_song* song) const { kavrin_free(song); }
};
using HostSong = std::unique_ptr<kavrin_song, SongDeleter>;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

HostSong LoadCorpus(const char* name) {
    int result = -1;
    HostSong song(kavrin_load_file((std::string(CORPUS_DIR) + "/" + name).c_str(), &result));
    EXPECT_EQ(result, KAVRIN_OK) << name;
    return song;
}

HostSong Started(const char* name) {
    HostSong song = LoadCorpus(name);
    EXPECT_EQ(kavrin_start(song.get(), Rate), KAVRIN_OK);
    return song;
}

std::vector<std::int16_t> RenderInt16(kavrin_song* song, long frames) {
    std::vector<std::int16_t> pcm(2 * static_cast<std::size_t>(frames));
    long got = kavrin_render_int16(song, pcm.data(), frames);
    pcm.resize(2 * static_cast<std::size_t>(std::max(got, 0L)));
    return pcm;
}

std::vector<float> RenderFloat(kavrin_song* song, long frames) {
    std::vector<float> mix(2 * static_cast<std::size_t>(frames));
    EXPECT_EQ(kavrin_render_float(song, mix.data(), frames), frames);
    return mix;
}

bool Silent(const std::vector<std::int16_t>& pcm) {
    return std::all_of(pcm.begin(), pcm.end(), [](std::int16_t value) { return value == 0; });
}

TEST(HostApiLoad, SaysWhyAModuleCannotBeLoaded) {
    std::vector<std::uint8_t> noChannels = WriteXm(XmModule{.channelCount = 0});
    const char signature[] = "Extended Module: ";
    struct Case {
        const char* what;
        const void* data;
        std::size_t size;
        int result;
    } cases[] = {
        {"nothing", nullptr, 0, KAVRIN_NOT_XM},
        {"text", "hello, world", 12, KAVRIN_NOT_XM},
        {"the signature alone", signature, 17, KAVRIN_DAMAGED},
        {"no channels", noChannels.data(), noChannels.size(), KAVRIN_DAMAGED},
        // Only the signature is read before the size is refused.
        {"over 2 GiB", signature, std::size_t{1} << 31, KAVRIN_TOO_LARGE},
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(kavrin_load_memory(c.data, c.size, &result), nullptr) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

// The sanitizers reserve more address space than any limit below leaves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
TEST(HostApiLoad, SaysWhenMemoryRunsOutRatherThanThatTheModuleIsDamaged) {
    // 16 MB of 8-bit sample data, which the Song holds widened to twice that.
    std::vector<std::uint8_t> bytes =
        WriteXm(ModuleWithSamples({{.data = std::vector<std::int16_t>(16 << 20, 1)}}));
    // In a child of its own: the limit on its memory cannot be taken back.
    pid_t child = fork();
    if (child == 0) {
        rlimit room{};
        getrlimit(RLIMIT_AS, &room);
        std::ifstream status("/proc/self/statm");
        std::size_t pages = 0;
        status >> pages;
        room.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + (8 << 20);
        int result = -1;
        _exit(setrlimit(RLIMIT_AS, &room) == 0 &&
                      kavrin_load_memory(bytes.data(), bytes.size(), &result) == nullptr
                  ? result
                  : 100);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), KAVRIN_OUT_OF_MEMORY);
}
#endif

TEST(HostApiLoad, ReadsOnlyWhatAFileMayHoldAndNeverWaitsForAWriter) {
    std::string fifo = testing::TempDir() + "host_api_fifo";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int result;
        int error; // errno after KAVRIN_CANNOT_OPEN
    } cases[] = {
        {std::string(CORPUS_DIR) + "/missing.xm", KAVRIN_CANNOT_OPEN, ENOENT},
        {CORPUS_DIR, KAVRIN_CANNOT_OPEN, EISDIR},
        {std::string(CORPUS_DIR) + "/README.md", KAVRIN_NOT_XM, 0},
        {"/dev/zero", KAVRIN_NOT_XM, 0},
        {fifo, KAVRIN_NOT_XM, 0},
    };
    for (const Case& c : cases) {
        int result = -1;
        errno = 0;
        EXPECT_EQ(kavrin_load_file(c.path.c_str(), &result), nullptr) << c.path;
        EXPECT_EQ(result, c.result) << c.path;
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error) << c.path;
        }
    }
    ::unlink(fifo.c_str());
}

TEST(HostApiLoad, KnowsTheModulesNamesAndCounts) {
    HostSong song = LoadCorpus("song1.xm");
    EXPECT_STREQ(kavrin_title(song.get()), "civilian");
    EXPECT_EQ(kavrin_channel_count(song.get()), 8);
    EXPECT_EQ(kavrin_pattern_count(song.get()), 16);
    EXPECT_EQ(kavrin_instrument_count(song.get()), 20);
    int samples = 0;
    for (int i = 0; i < kavrin_instrument_count(song.get()); ++i)
        samples += kavrin_sample_count(song.get(), i);
    EXPECT_EQ(samples, 15);
    EXPECT_STREQ(kavrin_instrument_name(song.get(), -1), "");
    EXPECT_STREQ(kavrin_instrument_name(song.get(), 20), "");
    EXPECT_STREQ(kavrin_sample_name(song.get(), 0, 16), "");

    XmModule named{.name = "a title",
                   .instruments = {{.name = "lead", .samples = {{.name = "saw"}}}}};
    std::vector<std::uint8_t> bytes = WriteXm(named);
    HostSong written(kavrin_load_memory(bytes.data(), bytes.size(), nullptr));
    ASSERT_NE(written, nullptr);
    EXPECT_STREQ(kavrin_title(written.get()), "a title");
    EXPECT_STREQ(kavrin_instrument_name(written.get(), 0), "lead");
    EXPECT_STREQ(kavrin_sample_name(written.get(), 0, 0), "saw");
    EXPECT_STREQ(kavrin_tracker_name(written.get()), "xm writer");
    EXPECT_EQ(kavrin_format_version(written.get()), 0x0104);
}

// Bytes cut off the end of a module come out of its samples' data, the last sample's first; the
// samples load shorter and the loader counts what they lack.
TEST(HostApiLoad, CountsTheSampleBytesAFileCutShortLacks) {
    XmModule module{.instruments = {{.samples = {{.data = std::vector<std::int16_t>(100)},
                                                 {.data = std::vector<std::int16_t>(50)}}}}};
    std::vector<std::uint8_t> bytes = WriteXm(module);
    for (std::size_t cut : {0, 1, 30, 100}) {
        HostSong song(kavrin_load_memory(bytes.data(), bytes.size() - cut, nullptr));
        ASSERT_NE(song, nullptr) << cut;
        EXPECT_EQ(kavrin_missing_sample_bytes(song.get()), static_cast<std::int64_t>(cut)) << cut;
    }
}

// A file cut short loads as far as it goes and says in which part it ends - the part that holds
// the first byte missing; a whole file says nothing.
TEST(HostApiLoad, SaysWhereAFileCutShortEnds) {
    XmModule module{.channelCount = 2,
                    .orders = {0, 1},
                    .patterns = {XmPattern{.rows = 4}, XmPattern{.rows = 4}},
                    .instruments = {{.name = "empty"},
                                    {.samples = {{.data = std::vector<std::int16_t>(100)}}}}};
    std::vector<std::uint8_t> bytes = WriteXm(module);
    XmModule withoutInstruments = module;
    withoutInstruments.instruments.clear();
    XmModule headerOnly = withoutInstruments;
    headerOnly.patterns.clear();
    std::size_t patternsStart = WriteXm(headerOnly).size();
    std::size_t instrumentsStart = WriteXm(withoutInstruments).size();
    std::size_t secondPattern = patternsStart + (instrumentsStart - patternsStart) / 2;
    std::size_t secondInstrument = instrumentsStart + xm::ShortInstrumentHeaderSize;
    std::size_t sampleData = bytes.size() - 100;

    auto expected = [&](std::size_t cut) -> std::string {
        if (cut < patternsStart)
            return "the file is cut short inside its header";
        if (cut < secondPattern)
            return "the file is cut short inside pattern 0";
        if (cut < instrumentsStart)
            return "the file is cut short inside pattern 1";
        if (cut < secondInstrument)
            return "the file is cut short inside instrument 1";
        if (cut < sampleData)
            return "the file is cut short inside instrument 2";
        if (cut < bytes.size())
            return "the file is cut short inside the sample data of instrument 2: " +
                   std::to_string(bytes.size() - cut) + " bytes are missing and play as silence";
        return "";
    };
    // From the first cut that keeps the channel count.
    for (std::size_t cut = xm::ChannelCountOffset + 2; cut <= bytes.size(); ++cut) {
        std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
        int result = -1;
        HostSong song(kavrin_load_memory(prefix.data(), prefix.size(), &result));
        ASSERT_EQ(result, KAVRIN_OK) << "cut at " << cut;
        EXPECT_EQ(kavrin_load_warning(song.get()), expected(cut)) << "cut at " << cut;
    }
}

// Mistakes a host can make are refused, not undefined: a rate out of range (with the range
// said), nowhere to render into, and freeing a song twice.
TEST(HostApiLoad, RefusesAHostsMistakesCleanly) {
    HostSong song = LoadCorpus("bleep.xm");
    for (int rate : {KAVRIN_MIN_RATE - 1, KAVRIN_MAX_RATE + 1, 0})
        EXPECT_EQ(kavrin_start(song.get(), rate), KAVRIN_BAD_RATE) << rate;
    std::int64_t length = 0;
    EXPECT_EQ(kavrin_song_length(song.get(), 7999, 60, &length), KAVRIN_BAD_RATE);
    EXPECT_STREQ(kavrin_result_text(KAVRIN_BAD_RATE), "the rate is outside 8000..192000 Hz");

    ASSERT_EQ(kavrin_start(song.get(), KAVRIN_MIN_RATE), KAVRIN_OK);
    EXPECT_EQ(kavrin_render_int16(song.get(), nullptr, 100), -1);
    EXPECT_EQ(kavrin_render_float(song.get(), nullptr, 100), -1);

    kavrin_song* freed = song.release();
    kavrin_free(freed);
    kavrin_free(freed);
}

TEST(HostApiRender, OddSizedChunksGiveTheBitsOfOneLargeRender) {
    constexpr long Frames = 3 * Rate;
    HostSong song = Started("mph.xm");
    std::vector<std::int16_t> whole = RenderInt16(song.get(), Frames);
    ASSERT_EQ(whole.size(), 2u * Frames);
    kavrin_start(song.get(), Rate);
    std::vector<std::int16_t> pieces;
    const long sizes[] = {1, 7, 333, 1000, 1023, 1024, 1025, 4097};
    for (int i = 0; static_cast<long>(pieces.size()) / 2 < Frames; ++i) {
        long left = Frames - static_cast<long>(pieces.size()) / 2;
        std::vector<std::int16_t> piece = RenderInt16(song.get(), std::min(sizes[i % 8], left));
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(pieces, whole);
}

TEST(HostApiRender, StopsAtTheSongsEndUnlessLooping) {
    HostSong song = Started("bleep.xm");
    std::vector<std::int16_t> ended = RenderInt16(song.get(), 3 * Rate);
    EXPECT_EQ(ended.size(), 2u * BleepFrames);
    EXPECT_EQ(RenderInt16(song.get(), 100).size(), 0u);
    std::int64_t length = 0;
    kavrin_stop(song.get());
    EXPECT_EQ(kavrin_song_length(song.get(), Rate, 60, &length), KAVRIN_OK);
    EXPECT_EQ(length, BleepFrames);

    kavrin_set_looping(song.get(), 1);
    ASSERT_EQ(kavrin_start(song.get(), Rate), KAVRIN_OK);
    std::vector<std::int16_t> looped = RenderInt16(song.get(), 3 * Rate);
    ASSERT_EQ(looped.size(), 2u * 3 * Rate);
    EXPECT_TRUE(std::equal(ended.begin(), ended.end(), looped.begin()));
}

// The block that holds the song's end goes on past it into the row that would repeat: the
// position is still the last row played.
TEST(HostApiRender, AtTheSongsEndThePositionIsTheLastRowPlayed) {
    XmModule module{.channelCount = 1,
                    .defaultSpeed = 1,
                    .orders = {0, 1},
                    .patterns = {XmPattern{.rows = 4}, XmPattern{.rows = 3}}};
    std::vector<std::uint8_t> bytes = WriteXm(module);
    HostSong song(kavrin_load_memory(bytes.data(), bytes.size(), nullptr));
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(kavrin_start(song.get(), Rate), KAVRIN_OK);
    long played = static_cast<long>(RenderInt16(song.get(), Rate).size() / 2);
    ASSERT_LT(played, Rate) << "the song ended";
    kavrin_position position{};
    ASSERT_EQ(kavrin_rendered_position(song.get(), &position), KAVRIN_OK);
    EXPECT_EQ(position.order, 1);
    EXPECT_EQ(position.row, 2);
    EXPECT_DOUBLE_EQ(position.seconds, static_cast<double>(played) / Rate);
}

// Each row's place in the song is where rendering from the start reaches it.
TEST(HostApiRender, MapsWhereEachRowLiesInTheSong) {
    HostSong song = LoadCorpus("mph.xm");
    std::vector<std::int64_t> rows(KAVRIN_ROW_SLOTS);
    std::int64_t length = 0;
    std::int64_t rowsLength = 0;
    ASSERT_EQ(kavrin_song_length(song.get(), Rate, 600, &length), KAVRIN_OK);
    ASSERT_EQ(kavrin_song_rows(song.get(), Rate, 600, &rowsLength, rows.data()), KAVRIN_OK);
    EXPECT_EQ(rowsLength, length);
    EXPECT_EQ(rows[0], 0);
    // Rendered 20 ms a block, the row a block starts in began at most a row (well under a
    // second) before it.
    ASSERT_EQ(kavrin_start(song.get(), Rate), KAVRIN_OK);
    constexpr long Block = 884;
    for (long start = Block; start < length - Block; start += Block) {
        RenderInt16(song.get(), Block);
        kavrin_position at{};
        kavrin_rendered_position(song.get(), &at);
        std::int64_t rowStart = rows[static_cast<std::size_t>(at.order * 256 + at.row)];
        ASSERT_GE(rowStart, start - Rate) << "order " << at.order << " row " << at.row;
        ASSERT_LE(rowStart, start + Block) << "order " << at.order << " row " << at.row;
    }
    kavrin_stop(song.get());
    // Rows the song does not reach have no place.
    std::vector<std::int64_t> bleepRows(KAVRIN_ROW_SLOTS);
    HostSong bleep = LoadCorpus("bleep.xm");
    ASSERT_EQ(kavrin_song_rows(bleep.get(), Rate, 60, &length, bleepRows.data()), KAVRIN_OK);
    EXPECT_EQ(bleepRows[0], 0);
    EXPECT_EQ(bleepRows[KAVRIN_ROW_SLOTS - 1], -1);
}

TEST(HostApiRender, SeeksTheSongsEndWithBoundedWork) {
    // The header's tempo as stored: ticks of one frame, 65535 of them to a row, 65536 rows before
    // the first repeats - billions of ticks.
    XmModule slow{.channelCount = 1,
                  .defaultSpeed = 65535,
                  .defaultBpm = 65535,
                  .orders = std::vector<std::uint8_t>(256, 0),
                  .patterns = {XmPattern{.rows = 256}}};
    std::vector<std::uint8_t> bytes = WriteXm(slow);
    HostSong song(kavrin_load_memory(bytes.data(), bytes.size(), nullptr));
    ASSERT_NE(song, nullptr);
    std::int64_t length = 0;
    EXPECT_EQ(kavrin_song_length(song.get(), Rate, 86400, &length), KAVRIN_UNKNOWN_LENGTH);
}

TEST(HostApiRender, SeeksToTheFirstRowOfAnOrder) {
    HostSong song = Started("mph.xm");
    RenderInt16(song.get(), Rate);
    EXPECT_EQ(kavrin_seek_order(song.get(), kavrin_order_count(song.get())), KAVRIN_BAD_ARGUMENT);
    ASSERT_EQ(kavrin_seek_order(song.get(), 2), KAVRIN_OK);
    RenderInt16(song.get(), 1);
    kavrin_position position{};
    ASSERT_EQ(kavrin_rendered_position(song.get(), &position), KAVRIN_OK);
    EXPECT_EQ(position.order, 2);
    EXPECT_EQ(position.row, 0);
    EXPECT_DOUBLE_EQ(position.seconds, (Rate + 1.0) / Rate);
}

TEST(HostApiRender, MutedChannelsFallSilentAndComeBack) {
    HostSong song = Started("mph.xm");
    RenderInt16(song.get(), Rate);
    for (int channel = 0; channel < 32; ++channel)
        kavrin_mute_channel(channel, 1);
    RenderInt16(song.get(), 1000); // the voices glide to silence
    EXPECT_TRUE(Silent(RenderInt16(song.get(), Rate)));
    for (int channel = 0; channel < 32; ++channel)
        kavrin_mute_channel(channel, 0);
    EXPECT_FALSE(Silent(RenderInt16(song.get(), Rate)));
    EXPECT_EQ(kavrin_mute_channel(32, 1), KAVRIN_BAD_ARGUMENT);
}

TEST(HostApiRender, TheMasterVolumeScalesTheMix) {
    HostSong song = Started("mph.xm");
    std::vector<float> full = RenderFloat(song.get(), Rate);
    kavrin_set_master_volume(0.5f);
    kavrin_start(song.get(), Rate);
    std::vector<float> half = RenderFloat(song.get(), Rate);
    kavrin_set_master_volume(1.0f);
    for (float& value : full)
        value *= 0.5f;
    EXPECT_EQ(half, full);
}

TEST(HostApiRender, OneSongAtATime) {
    HostSong first = Started("mph.xm");
    HostSong second = LoadCorpus("bleep.xm");
    RenderInt16(first.get(), 1000);
    EXPECT_EQ(kavrin_start(second.get(), Rate), KAVRIN_BUSY);
    EXPECT_EQ(kavrin_render_int16(second.get(), nullptr, 0), -1);
    std::int64_t length = 0;
    EXPECT_EQ(kavrin_song_length(second.get(), Rate, 60, &length), KAVRIN_BUSY);

    ServeModuleFromMemory("", 0);
    EXPECT_EQ(SoundInit(Rate, 0), 0);
    std::vector<std::int16_t> afterRefusals = RenderInt16(first.get(), Rate);
    kavrin_start(first.get(), Rate);
    RenderInt16(first.get(), 1000);
    EXPECT_EQ(RenderInt16(first.get(), Rate), afterRefusals);

    kavrin_stop(first.get());
    EXPECT_EQ(kavrin_start(second.get(), Rate), KAVRIN_OK);
}

// The player drives the capture device on the virtual clock, so what the device has played is
// known to the frame.
class AudiblePositionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseVirtualClock();
        platform::SelectWaveOutput(platform::WaveOutput::Capture, wavPath);
        module = ReadFile(std::string(CORPUS_DIR) + "/mph.xm");
        ServeModuleFromMemory(module.data(), module.size());
    }
    void TearDown() override {
        SoundClose();
        kavrin_pause(0);
        kavrin_set_device_looping(1);
        kavrin_set_buffer_length(1000);
        std::remove(wavPath.c_str());
        platform::SelectWaveOutput(platform::WaveOutput::AudioDeviceOrSilence);
        platform::UseRealClock();
    }

    // Where the song stands after `frames` frames rendered through the host API.
    kavrin_position RenderedAfter(long frames) {
        HostSong song(kavrin_load_memory(module.data(), module.size(), nullptr));
        EXPECT_EQ(kavrin_start(song.get(), Rate), KAVRIN_OK);
        RenderInt16(song.get(), frames);
        kavrin_position position{};
        kavrin_rendered_position(song.get(), &position);
        return position;
    }

    // One file per test: ctest runs the fixture's tests side by side.
    std::string wavPath = testing::TempDir() + "audible_position_" +
                          testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    std::vector<std::uint8_t> module;
};

TEST_F(AudiblePositionTest, IsThePositionOfTheBlockTheDevicePlays) {
    constexpr long BlockFrames = 884; // 20 ms at 44100 Hz, a multiple of 4
    kavrin_position position{};
    EXPECT_EQ(kavrin_audible_position(&position), 0);
    ASSERT_EQ(SoundInit(Rate, 0), 1);
    Song* song = SongLoad("mph.xm", nullptr);
    ASSERT_NE(song, nullptr);
    for (DWORD milliseconds : {1500u, 3210u, 7000u}) {
        long blockStart = milliseconds * Rate / 1000 / BlockFrames * BlockFrames;
        kavrin_position expected = RenderedAfter(blockStart);
        ASSERT_EQ(SongPlay(song), 1);
        Sleep(milliseconds);
        ASSERT_EQ(kavrin_audible_position(&position), 1);
        EXPECT_EQ(position.order, expected.order) << milliseconds;
        EXPECT_EQ(position.pattern, expected.pattern) << milliseconds;
        EXPECT_EQ(position.row, expected.row) << milliseconds;
        EXPECT_DOUBLE_EQ(position.seconds, milliseconds / 1000.0);
        SongStop(song);
    }
    SongFree(song);
}

TEST_F(AudiblePositionTest, StopNowFallsSilentAtOnce) {
    ASSERT_EQ(SoundInit(Rate, 0), 1);
    Song* song = SongLoad("mph.xm", nullptr);
    ASSERT_EQ(SongPlay(song), 1);
    Sleep(1000);
    kavrin_stop_now();
    kavrin_position position{};
    EXPECT_EQ(kavrin_audible_position(&position), 0);
    Sleep(3000);
    SoundClose();
    // The device played one second and nothing after the stop.
    EXPECT_EQ(ReadFile(wavPath).size(), 44u + 4u * Rate);
    SongFree(song);
}

// The controls of playback through the device, on a buffer of 200 ms: each is heard within it.
TEST_F(AudiblePositionTest, PauseHoldsThePositionAndJumpsMoveIt) {
    ASSERT_EQ(kavrin_set_buffer_length(100), KAVRIN_OK);
    EXPECT_EQ(kavrin_set_buffer_length(50), KAVRIN_BAD_ARGUMENT);
    EXPECT_EQ(kavrin_jump_order(1), KAVRIN_BAD_ARGUMENT) << "no song plays";
    ASSERT_EQ(SoundInit(Rate, 0), 1);
    Song* song = SongLoad("mph.xm", nullptr);
    ASSERT_EQ(SongPlay(song), 1);
    Sleep(1000);
    kavrin_pause(1);
    Sleep(500);
    kavrin_position paused{};
    kavrin_audible_position(&paused);
    EXPECT_GT(paused.seconds, 1.0);
    EXPECT_LT(paused.seconds, 1.3);
    Sleep(2000);
    kavrin_position later{};
    kavrin_audible_position(&later);
    EXPECT_EQ(later.seconds, paused.seconds);
    EXPECT_EQ(later.row, paused.row);

    EXPECT_EQ(kavrin_jump_order(14), KAVRIN_BAD_ARGUMENT) << "mph.xm has 14 orders";
    ASSERT_EQ(kavrin_jump_order(5), KAVRIN_OK);
    kavrin_pause(0);
    Sleep(500);
    kavrin_position jumped{};
    kavrin_audible_position(&jumped);
    EXPECT_EQ(jumped.order, 5);
    EXPECT_GT(jumped.seconds, later.seconds);
    EXPECT_LT(jumped.seconds, later.seconds + 0.5);
    SongFree(song);
}

TEST_F(AudiblePositionTest, WithoutLoopingTheDeviceFallsSilentAtTheSongsEnd) {
    std::vector<std::uint8_t> bleep = ReadFile(std::string(CORPUS_DIR) + "/bleep.xm");
    ServeModuleFromMemory(bleep.data(), bleep.size());
    kavrin_set_device_looping(0);
    kavrin_set_buffer_length(100);
    ASSERT_EQ(SoundInit(Rate, 0), 1);
    Song* song = SongLoad("bleep.xm", nullptr);
    ASSERT_EQ(SongPlay(song), 1);
    Sleep(2000);
    EXPECT_EQ(kavrin_audible_end(), 0);
    Sleep(3000);
    EXPECT_EQ(kavrin_audible_end(), 1);
    kavrin_position position{};
    kavrin_audible_position(&position);
    // The block that holds the end is played whole.
    EXPECT_GE(position.seconds, static_cast<double>(BleepFrames) / Rate);
    EXPECT_LT(position.seconds, static_cast<double>(BleepFrames) / Rate + 0.021);

    // Played again, the song ends again; a jump back plays on from there.
    ASSERT_EQ(SongPlay(song), 1);
    Sleep(2000);
    ASSERT_EQ(kavrin_jump_order(0), KAVRIN_OK);
    Sleep(1000);
    EXPECT_EQ(kavrin_audible_end(), 0);
    SongFree(song);
}

// Looping turned off in the second pass ends the song at the end of that pass.
TEST_F(AudiblePositionTest, LoopingTurnedOffEndsThePassInProgress) {
    std::vector<std::uint8_t> bleep = ReadFile(std::string(CORPUS_DIR) + "/bleep.xm");
    ServeModuleFromMemory(bleep.data(), bleep.size());
    kavrin_set_buffer_length(100);
    ASSERT_EQ(SoundInit(Rate, 0), 1);
    Song* song = SongLoad("bleep.xm", nullptr);
    ASSERT_EQ(SongPlay(song), 1);
    Sleep(3000); // 0.6 s into the second pass
    kavrin_set_device_looping(0);
    Sleep(3000);
    EXPECT_EQ(kavrin_audible_end(), 1);
    kavrin_position position{};
    kavrin_audible_position(&position);
    EXPECT_GE(position.seconds, 2.0 * BleepFrames / Rate);
    EXPECT_LT(position.seconds, 2.0 * BleepFrames / Rate + 0.021);
    SongFree(song);
}

} // namespace
