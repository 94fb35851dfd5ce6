/*
 * Implements a platform backend whose functions write into one file-level Recording: requested
 * display modes, a count of restores, and a copy of each presented frame. UseRecordingBackend
 * replaces the Recording and makes the backend current, so the accessors show only what happened
 * since. UseBackendWithoutDisplay then turns the display off.
 */
#include "recording_backend.h"

#include "platform/backend.h"

namespace testsupport {

namespace {

struct Recording {
    bool displayAvailable = true;
    std::string why;
    std::vector<RecordedFrame> frames;
    std::vector<DisplayModeRequest> modes;
    int restores = 0;
};

Recording recording;

bool DisplayAvailable(std::string& why) {
    why = recording.why;
    return recording.displayAvailable;
}

bool SetDisplayMode(int width, int height, int bitsPerPixel) {
    recording.modes.push_back({width, height, bitsPerPixel});
    return true;
}

void RestoreDisplayMode() {
    ++recording.restores;
}

void Present(const platform::Frame& frame) {
    RecordedFrame copy{frame.width, frame.height, {}};
    // Takes width pixels from each row and skips the pitch padding, so the stored frame is packed
    // row after row.
    for (int y = 0; y < frame.height; ++y)
        copy.pixels.insert(copy.pixels.end(), frame.pixels + y * frame.pitch,
                           frame.pixels + y * frame.pitch + frame.width);
    recording.frames.push_back(std::move(copy));
}

const platform::Backend recordingBackend = {
    .name = "recording",
    .DisplayAvailable = DisplayAvailable,
    .SetDisplayMode = SetDisplayMode,
    .RestoreDisplayMode = RestoreDisplayMode,
    .Present = Present,
};

} // namespace

void UseRecordingBackend() {
    // Cleared before the backend is switched in, so no frame or mode from an earlier test remains.
    recording = Recording{};
    platform::UseBackend(recordingBackend);
}

void UseBackendWithoutDisplay(const std::string& why) {
    UseRecordingBackend();
    recording.displayAvailable = false;
    recording.why = why;
}

const std::vector<RecordedFrame>& PresentedFrames() {
    return recording.frames;
}
const std::vector<DisplayModeRequest>& DisplayModesSet() {
    return recording.modes;
}
int DisplayModeRestores() {
    return recording.restores;
}

} // namespace testsupport
