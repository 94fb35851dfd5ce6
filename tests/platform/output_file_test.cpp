// The output file's pipe room: asked for where the output is a pipe, and harmless elsewhere.
#include "platform/output_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(OutputFileTest, APipeGetsTheRoomAskedForAndAFileIsWrittenAsBefore) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    platform::OutputFile pipe;
    pipe.Adopt(ends[1], "the pipe");
    // Asks for 900 KiB of pipe buffer; the kernel may give more, so F_GETPIPE_SZ is checked only
    // against a lower bound.
    pipe.EnlargePipe(900 * 1024);
    EXPECT_GE(::fcntl(ends[1], F_GETPIPE_SZ), 900 * 1024);
    std::string error;
    EXPECT_TRUE(pipe.Write("abc", 3, error)) << error;
    char received[4] = {};
    // There is room for four bytes but exactly three arrive, so Write sent the bytes just as
    // given.
    EXPECT_EQ(::read(ends[0], received, sizeof received), 3);
    EXPECT_TRUE(pipe.Close(error)) << error;
    ::close(ends[0]);

    // The process id keeps parallel runs of this test from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("output_file_test." + std::to_string(getpid())))
            .string();
    platform::OutputFile file;
    ASSERT_TRUE(file.Open(path, error)) << error;
    // Asking a regular file for pipe room must leave the write below unaffected.
    file.EnlargePipe(900 * 1024);
    EXPECT_TRUE(file.Write("abc", 3, error)) << error;
    EXPECT_TRUE(file.Close(error)) << error;
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abc");
    std::remove(path.c_str());
}

} // namespace
