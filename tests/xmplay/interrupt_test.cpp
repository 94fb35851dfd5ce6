// Ctrl-C stops rendering at the next chunk and leaves a complete WAV file. Its own program: the
// interrupt cannot be taken back.
#include "interrupt.h"
#include "player/kavrin_player.h"
#include "render_to_wav.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace testsupport;
using namespace xmplay;

TEST(Interrupt, StopsRenderingWithACompleteFile) {
    std::vector<std::uint8_t> module = WriteXm(XmModule{});
    kavrin_song* song = kavrin_load_memory(module.data(), module.size(), nullptr);
    const auto path = std::filesystem::temp_directory_path() / "xmplay_interrupt_test.wav";
    CatchInterrupts();
    std::int64_t written = 0;
    auto interruptAfterFirstBlock = [&](std::int64_t frames, const kavrin_position&) {
        written = frames;
        std::raise(SIGINT);
    };
    EXPECT_EQ(RenderToWav(song, 44100, {.frameLimit = 44100, .stopAtSongEnd = false}, path,
                          interruptAfterFirstBlock),
              RenderResult::Interrupted);
    EXPECT_TRUE(Interrupted());
    EXPECT_EQ(written, RenderChunkFrames);
    EXPECT_EQ(std::filesystem::file_size(path), 44u + RenderChunkFrames * 4u);
    std::filesystem::remove(path);
    kavrin_free(song);
}

} // namespace
