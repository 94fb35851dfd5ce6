// The headless backend's table.
#pragma once

#include "platform/backend.h"
#include "platform/headless.h"

namespace platform {

const Backend& HeadlessBackend();

// Sets where the headless backend sends presented frames (empty: nowhere), and after how many
// it ends the program (0: never).
void SetHeadlessCapture(FrameCapture capture, int frames = 0);

} // namespace platform
