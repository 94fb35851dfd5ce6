#include "tools/xmplay/render_to_wav.h"

#include "player/audio_output.h"
#include "player/song_renderer.h"
#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/tick_hook.h"
#include "tools/xmplay/wav_writer.h"

#include <algorithm>
#include <vector>

namespace xmplay {

RenderResult RenderToWav(Song* song, std::int32_t rate, RenderLength length,
                         const std::string& path, const RenderProgress& progress) {
    WavWriter wav;
    if (!wav.Open(path, rate))
        return RenderResult::CannotCreate;
    SetOutputFormat(rate);
    SongResetPlayState(song);
    SongTracker tracker;
    TickHook hook(song, [&tracker](Song* played) { tracker.Tick(played); });

    std::vector<float> mix(2 * static_cast<std::size_t>(blockFrames));
    std::vector<std::int16_t> pcm(2 * static_cast<std::size_t>(blockFrames));
    std::int64_t stop = length.frameLimit;
    while (wav.FramesWritten() < stop) {
        if (Interrupted())
            return wav.Finish() ? RenderResult::Interrupted : RenderResult::WriteFailed;
        // Whole blocks, as the device gets them; the last one is cut where the song ends or the
        // limit falls.
        SongRender(song, mix.data(), pcm.data(), blockFrames);
        if (length.stopAtSongEnd && tracker.EndFrame())
            stop = std::min(stop, *tracker.EndFrame());
        std::int64_t frames = std::min<std::int64_t>(blockFrames, stop - wav.FramesWritten());
        if (!wav.Write(pcm.data(), frames))
            return RenderResult::WriteFailed;
        progress(wav.FramesWritten(), tracker.LastRow());
    }
    return wav.Finish() ? RenderResult::Done : RenderResult::WriteFailed;
}

} // namespace xmplay
