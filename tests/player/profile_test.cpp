// The two playback profiles from the host API: the seed profile renders every corpus module to
// the bits the player gave before the ft2 profile existed, songs loaded here play ft2 unless told
// otherwise, and the song's end follows ft2's pattern loops and delays.
#include "player/kavrin_player.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace xmwriter;

constexpr int Rate = 44100;

struct SongDeleter {
    void operator()(kavrin_song* song) const { kavrin_free(song); }
};
using HostSong = std::unique_ptr<kavrin_song, SongDeleter>;

HostSong Load(const std::vector<std::uint8_t>& bytes) {
    return HostSong(kavrin_load_memory(bytes.data(), bytes.size(), nullptr));
}

std::vector<std::uint8_t> ReadCorpus(const std::string& name) {
    std::ifstream file(std::string(CORPUS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// FNV-1a over the little-endian bytes of the whole song, rendered to its end.
std::uint64_t SongHash(kavrin_song* song) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::vector<std::int16_t> frames(2 * 4096);
    while (long count = kavrin_render_int16(song, frames.data(), 4096)) {
        for (long i = 0; i < 2 * count; ++i) {
            auto value = static_cast<std::uint16_t>(frames[static_cast<std::size_t>(i)]);
            for (std::uint8_t byte : {value & 0xff, value >> 8}) {
                hash ^= byte;
                hash *= 0x100000001b3u;
            }
        }
    }
    return hash;
}

struct PinnedRender {
    const char* module;
    std::uint64_t hash; // of xmplay -o's samples before the profiles, at 44100 Hz
};

class SeedProfileTest : public ::testing::TestWithParam<PinnedRender> {};

TEST_P(SeedProfileTest, RendersTheBitsThePlayerAlwaysGave) {
    HostSong song = Load(ReadCorpus(GetParam().module));
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(kavrin_set_profile(song.get(), KAVRIN_PROFILE_SEED), KAVRIN_OK);
    ASSERT_EQ(kavrin_start(song.get(), Rate), KAVRIN_OK);
    EXPECT_EQ(SongHash(song.get()), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, SeedProfileTest,
    ::testing::Values(PinnedRender{"bleep.xm", 0x4054e45ae3d22395u},
                      PinnedRender{"cerror-bobmberclone.xm", 0x44f985f55e6383a3u},
                      PinnedRender{"cerror-bomberclone_numero_2.xm", 0xa247677ad20b7f24u},
                      PinnedRender{"clanbeat.xm", 0xda29924c5b817f39u},
                      PinnedRender{"finalman-quickie.xm", 0x80ee48ad33ecf1d0u},
                      PinnedRender{"heroes01.xm", 0xaef42af3d0e6282bu},
                      PinnedRender{"heroes07.xm", 0xe0fc901467f781c5u},
                      PinnedRender{"jeu1.xm", 0x864fea8e3da32d31u},
                      PinnedRender{"menu.xm", 0xfe95798c4df6a65bu},
                      PinnedRender{"mph.xm", 0x0a54bec0589be2a7u},
                      PinnedRender{"satisfy.xm", 0xf5a07e5bb0910e71u},
                      PinnedRender{"song1.xm", 0xe5536a7968f562a9u},
                      PinnedRender{"song13.xm", 0xfc4570a80ef4b105u}),
    [](const auto& info) {
        std::string name = info.param.module;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ProfileChoice, SongsPlayFt2UnlessToldAndRefuseOtherProfiles) {
    std::vector<std::uint8_t> bytes = WriteXm(XmModule{.channelCount = 1, .patterns = {{}}});
    HostSong song = Load(bytes);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(kavrin_profile(song.get()), KAVRIN_PROFILE_FT2);
    EXPECT_EQ(kavrin_set_profile(song.get(), KAVRIN_PROFILE_SEED), KAVRIN_OK);
    EXPECT_EQ(kavrin_profile(song.get()), KAVRIN_PROFILE_SEED);
    EXPECT_EQ(kavrin_set_profile(song.get(), 2), KAVRIN_BAD_ARGUMENT);
    EXPECT_EQ(kavrin_profile(song.get()), KAVRIN_PROFILE_SEED);
    EXPECT_EQ(kavrin_set_profile(nullptr, KAVRIN_PROFILE_FT2), KAVRIN_BAD_ARGUMENT);
}

// Rows of one channel at speed 1 (a row is one tick of 882 frames at 125 BPM); the E command of
// each row, 0 for none.
std::vector<std::uint8_t> ExtendedRows(const std::vector<std::uint8_t>& commands) {
    XmPattern pattern{.rows = static_cast<std::uint16_t>(commands.size())};
    for (std::uint8_t command : commands)
        pattern.cells.push_back(command != 0 ? XmCell{.effect = 14, .parameter = command}
                                             : XmCell{});
    return WriteXm(XmModule{.channelCount = 1, .defaultSpeed = 1, .patterns = {pattern}});
}

struct LengthCase {
    const char* name;
    std::vector<std::uint8_t> commands;
    std::int64_t ft2Rows;  // rows played before the song would repeat one, in ft2
    std::int64_t seedRows; // and in the seed profile, which ignores E
};

class SongLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SongLengthTest, FollowsLoopsAndDelays) {
    HostSong song = Load(ExtendedRows(GetParam().commands));
    ASSERT_NE(song, nullptr);
    for (auto [profile, rows] : {std::pair{KAVRIN_PROFILE_FT2, GetParam().ft2Rows},
                                 std::pair{KAVRIN_PROFILE_SEED, GetParam().seedRows}}) {
        kavrin_set_profile(song.get(), profile);
        std::int64_t frames = 0;
        ASSERT_EQ(kavrin_song_length(song.get(), Rate, 60, &frames), KAVRIN_OK);
        EXPECT_EQ(frames, rows * 882) << "profile " << profile;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SongLengthTest,
    ::testing::Values(
        LengthCase{"NoLoop", {0, 0, 0, 0}, 4, 4},
        // Rows 1-2 three times: E60 on row 1, E62 on row 2.
        LengthCase{"LoopPlaysItsRowsAgain", {0, 0x60, 0x62, 0}, 8, 4},
        // Two loops one after the other, each once more.
        LengthCase{"LoopsOneAfterTheOther", {0x60, 0x61, 0x60, 0x61}, 8, 4},
        // Row 1 ends a loop once more, then row 2 loops back over rows 0-2 a second time, and
        // then row 1's loop again, for ever: the song ends where row 2 would go back.
        LengthCase{"LoopsTakingTurnsEnd", {0x60, 0x61, 0x61, 0}, 5, 4},
        // A pattern delay plays row 1 three times in all.
        LengthCase{"PatternDelayLengthensTheRow", {0, 0xE2, 0, 0}, 6, 4}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
