// The Windows build has no ffmpeg to start: --mp4 and --webm fail at once with a clear message,
// and every other output works as on Linux.
#include "video_encoder.h"

VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::Start(const std::string& path, const std::string&, std::string& error) {
    error = "cannot make " + path + ": video through ffmpeg is not available on Windows";
    return false;
}

int VideoEncoder::TakeVideoDescriptor() {
    return -1;
}

std::string VideoEncoder::SoundPath() const {
    return {};
}

bool VideoEncoder::Finish(std::string&) {
    return true;
}

void VideoEncoder::Abandon() {}

// Only the encoder relays: there is nothing to pass on.
void PipeRelay::Start(int, int, std::size_t) {}

void PipeRelay::Join() {}
