// A module cut off anywhere loads or fails cleanly, and what loads keeps the Song's limits.
#include "memory_module.h"
#include "song_limits.h"
#include "song_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;

// Mixed 8- and 16-bit samples, envelopes and a trailing text chunk.
constexpr char ModuleFile[] = "cerror-bomberclone_numero_2.xm";
constexpr std::size_t EveryCutUpTo = 4096;
constexpr std::size_t CutSpacingBeyond = 97;
// A file that ends before the channel count (at byte 68) has no channels, so nothing to play; a
// file that reaches further reads as zeros wherever it ends, and loads.
constexpr std::size_t ChannelCountEnd = 69;

TEST(TruncatedModule, EveryPrefixLoadsOrFailsCleanly) {
    std::ifstream file(std::string(CORPUS_DIR) + "/" + ModuleFile, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(bytes.size(), EveryCutUpTo);
    for (std::size_t cut = 0; cut <= bytes.size();
         cut += cut < EveryCutUpTo ? 1 : CutSpacingBeyond) {
        // A copy of exactly the prefix, so that reading past the cut trips the sanitizers.
        std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
        Song* song = LoadModuleFromMemory(prefix.data(), prefix.size());
        EXPECT_EQ(song != nullptr, cut >= ChannelCountEnd) << "cut at " << cut;
        if (song == nullptr)
            continue;
        EXPECT_EQ(SongLimitViolation(song), "") << "cut at " << cut;
        SongFreeData(song);
    }
}

} // namespace
