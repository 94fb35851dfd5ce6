#include "tools/xmplay/render_to_wav.h"

#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/wav_writer.h"

#include <algorithm>
#include <vector>

namespace xmplay {

namespace {

constexpr std::int64_t ChunkFrames = 1024;

// Holds the player for the song while it lives.
class Rendering {
  public:
    Rendering(kavrin_song* song, std::int32_t rate) : song_(song) {
        started_ = kavrin_start(song, rate) == KAVRIN_OK;
    }
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;
    ~Rendering() { kavrin_stop(song_); }
    bool Started() const { return started_; }

  private:
    kavrin_song* song_;
    bool started_;
};

} // namespace

RenderResult RenderToWav(kavrin_song* song, std::int32_t rate, RenderLength length,
                         const std::string& path, const RenderProgress& progress) {
    kavrin_set_looping(song, length.stopAtSongEnd ? 0 : 1);
    Rendering rendering(song, rate);
    if (!rendering.Started())
        return RenderResult::Busy;
    WavWriter wav;
    if (!wav.Open(path, rate))
        return RenderResult::CannotCreate;

    std::vector<std::int16_t> pcm(2 * ChunkFrames);
    kavrin_position position{};
    while (wav.FramesWritten() < length.frameLimit) {
        if (Interrupted())
            return wav.Finish() ? RenderResult::Interrupted : RenderResult::WriteFailed;
        long asked =
            static_cast<long>(std::min(ChunkFrames, length.frameLimit - wav.FramesWritten()));
        long got = kavrin_render_int16(song, pcm.data(), asked);
        if (got > 0 && !wav.Write(pcm.data(), got))
            return RenderResult::WriteFailed;
        kavrin_rendered_position(song, &position);
        progress(wav.FramesWritten(), position);
        if (got < asked)
            break; // the song's end
    }
    return wav.Finish() ? RenderResult::Done : RenderResult::WriteFailed;
}

} // namespace xmplay
