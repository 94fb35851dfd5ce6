// Writing on a thread of its own: what is queued arrives in order, a piece may be reused once its
// turn is written, and a failed write is reported with what follows it dropped.
#include "background_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BackgroundWriterTest, WritesWhatIsQueuedInOrderAndFreesEachTurnWhenWritten) {
    const auto path = std::filesystem::path(testing::TempDir()) / "background_writer.bin";
    platform::OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path.string(), error)) << error;
    std::string expected;
    {
        BackgroundWriter writer(file);
        const std::vector<std::uint8_t> tail = {'|'};
        std::vector<std::uint8_t> reused(100000);
        for (int turn = 0; turn < 50; ++turn) {
            // Changed only once the writer is past it, so every turn must show its own value.
            std::fill(reused.begin(), reused.end(), static_cast<std::uint8_t>('a' + turn % 26));
            writer.WaitFor(writer.Queue({reused, tail}));
            expected += std::string(reused.begin(), reused.end()) + "|";
        }
        ASSERT_TRUE(writer.Finish(error)) << error;
    }
    ASSERT_TRUE(file.Close(error)) << error;
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(BackgroundWriterTest, AFailedWriteIsReportedAndWhatFollowsIsDropped) {
    platform::OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open("/dev/full", error)) << error;
    BackgroundWriter writer(file);
    const std::vector<std::uint8_t> piece(4096, 1);
    for (int turn = 0; turn < 3; ++turn)
        writer.Queue({piece, piece});
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    writer.WaitFor(writer.Queue({piece})); // returns: a dropped turn counts as done
    EXPECT_TRUE(writer.Failed(error));
}

} // namespace
