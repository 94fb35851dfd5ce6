// The headless backend's table.
#pragma once

#include "backend.h"
#include "platform/headless.h"

namespace platform {

const Backend& HeadlessBackend();

// Sets where the headless backend sends presented frames (empty: nowhere).
void SetHeadlessCapture(FrameCapture capture);

} // namespace platform
