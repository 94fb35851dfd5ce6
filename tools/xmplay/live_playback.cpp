#include "tools/xmplay/live_playback.h"

#include "tools/xmplay/exit_status.h"

#include <cstdio>

namespace xmplay {

int PlayLive(Song*, const Options&, std::optional<std::int64_t>) {
    std::fprintf(stderr, "xmplay: no audio output yet: use -o FILE.wav\n");
    return ExitFailed;
}

} // namespace xmplay
