/*
 * Renders a song into a sample writer chunk by chunk. RenderToWav sets looping, starts the player
 * through Rendering and opens the writer, then WriteSong pulls frames until the limit, the song's
 * end or an interrupt. Rendering stops the player on every return once it is constructed. Finish
 * runs even after an interrupt, so the file gets its header, and the output is removed only when
 * the result is WriteFailed.
 */
#include "render_to_wav.h"

#include "interrupt.h"
#include "sample_writer.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

namespace xmplay {

namespace {

// Holds the player for the song while it lives.
class Rendering {
  public:
    Rendering(kavrin_song* song, std::int32_t rate, std::int32_t startOrder) : song(song) {
        // A seek is made only when the render starts past order 0; a failure of either call leaves
        // Started false.
        started = kavrin_start(song, rate) == KAVRIN_OK &&
                  (startOrder == 0 || kavrin_seek_order(song, startOrder) == KAVRIN_OK);
    }
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;
    ~Rendering() { kavrin_stop(song); }
    bool Started() const { return started; }

  private:
    kavrin_song* song;
    bool started;
};

// Removes what a failed render leaves, when it is a file of its own; keeps errno.
void RemoveFailedOutput(const std::string& path) {
    // The filesystem calls may change errno, so the write's error is saved and put back for the
    // caller's message.
    int error = errno;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored))
        std::filesystem::remove(path, ignored);
    errno = error;
}

RenderResult WriteSong(kavrin_song* song, SampleWriter& output, RenderLength length,
                       const RenderProgress& progress) {
    std::vector<std::int16_t> pcm(2 * RenderChunkFrames);
    kavrin_position position{};
    while (output.FramesWritten() < length.frameLimit) {
        if (Interrupted())
            return RenderResult::Interrupted;
        // Never asks past the limit: with a limit of 20000 frames, the first chunk asks 16384 and
        // the second asks 3616.
        long asked = static_cast<long>(
            std::min(RenderChunkFrames, length.frameLimit - output.FramesWritten()));
        long got = kavrin_render_int16(song, pcm.data(), asked);
        if (got > 0 && !output.Write(pcm.data(), got))
            return RenderResult::WriteFailed;
        kavrin_rendered_position(song, &position);
        progress(output.FramesWritten(), position);
        if (got < asked)
            return RenderResult::Done; // the song's end
    }
    // Reaching the limit counts as a cut only when the song should have ended by itself; while
    // looping, the limit is the intended length.
    return length.stopAtSongEnd ? RenderResult::CutAtLimit : RenderResult::Done;
}

} // namespace

RenderResult RenderToWav(kavrin_song* song, std::int32_t rate, RenderLength length,
                         const std::string& path, const RenderProgress& progress,
                         SampleFormat format) {
    // With looping off the player returns fewer frames at the song's end; with looping on,
    // WriteSong runs until frameLimit.
    kavrin_set_looping(song, length.stopAtSongEnd ? 0 : 1);
    Rendering rendering(song, rate, length.startOrder);
    if (!rendering.Started())
        return RenderResult::Busy;
    std::unique_ptr<SampleWriter> output = OpenSampleWriter(path, rate, format);
    if (!output)
        return RenderResult::CannotCreate;
    RenderResult result = WriteSong(song, *output, length, progress);
    if (!output->Finish())
        result = RenderResult::WriteFailed;
    if (result == RenderResult::WriteFailed)
        RemoveFailedOutput(path);
    return result;
}

} // namespace xmplay
