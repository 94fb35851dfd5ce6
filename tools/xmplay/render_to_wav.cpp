#include "tools/xmplay/render_to_wav.h"

#include "player/song_renderer.h"
#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/playback_rate.h"
#include "tools/xmplay/wav_writer.h"

#include <algorithm>
#include <vector>

namespace xmplay {

RenderResult RenderToWav(Song* song, std::int32_t rate, std::int64_t frameCount,
                         const std::string& path, const RenderProgress& progress) {
    WavWriter wav;
    if (!wav.Open(path, rate))
        return RenderResult::CannotCreate;
    UsePlaybackRate(rate);
    SongResetPlayState(song);

    const std::int32_t blockFrames = BlockFramesForRate(rate);
    std::vector<float> mix(2 * static_cast<std::size_t>(blockFrames));
    std::vector<std::int16_t> pcm(2 * static_cast<std::size_t>(blockFrames));
    while (wav.FramesWritten() < frameCount) {
        if (Interrupted())
            return wav.Finish() ? RenderResult::Interrupted : RenderResult::WriteFailed;
        // Whole blocks, as the device gets them; the last one is cut to the length asked for.
        SongRender(song, mix.data(), pcm.data(), blockFrames);
        std::int64_t frames = std::min<std::int64_t>(blockFrames, frameCount - wav.FramesWritten());
        if (!wav.Write(pcm.data(), frames))
            return RenderResult::WriteFailed;
        progress(wav.FramesWritten());
    }
    return wav.Finish() ? RenderResult::Done : RenderResult::WriteFailed;
}

} // namespace xmplay
