// Ctrl-C stops rendering at the next block and leaves a complete WAV file. Its own program: the
// interrupt cannot be taken back.
#include "tests/support/memory_module.h"
#include "tests/support/xm_writer.h"
#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/render_to_wav.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace testsupport;
using namespace xmplay;

TEST(Interrupt, StopsRenderingWithACompleteFile) {
    OwnedSong song = LoadXm(WriteXm(XmModule{}));
    const auto path = std::filesystem::temp_directory_path() / "xmplay_interrupt_test.wav";
    CatchInterrupts();
    std::int64_t written = 0;
    auto interruptAfterFirstBlock = [&](std::int64_t frames, const RowPosition&) {
        written = frames;
        std::raise(SIGINT);
    };
    EXPECT_EQ(RenderToWav(song.get(), 44100, {.frameLimit = 44100, .stopAtSongEnd = false}, path,
                          interruptAfterFirstBlock),
              RenderResult::Interrupted);
    EXPECT_TRUE(Interrupted());
    EXPECT_EQ(written, 884);
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 884u * 4u);
    std::filesystem::remove(path);
}

} // namespace
