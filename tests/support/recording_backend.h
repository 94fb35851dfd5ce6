// A backend for tests: a display that is always there and keeps every frame presented to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct RecordedFrame {
    int width;
    int height;
    std::vector<std::uint16_t> pixels; // RGB565, row after row
};

struct DisplayModeRequest {
    int width;
    int height;
    int bitsPerPixel;
};

// Makes the recording backend current and forgets what it recorded.
void UseRecordingBackend();
// The same, with no display: DirectDrawCreate fails, saying `why`.
void UseBackendWithoutDisplay(const std::string& why);

const std::vector<RecordedFrame>& PresentedFrames();
const std::vector<DisplayModeRequest>& DisplayModesSet();
int DisplayModeRestores();

} // namespace testsupport
