// The SDL2 backend's table: a real full-screen window, keyboard and presentation.
#pragma once

#include "platform/backend.h"

namespace platform {

const Backend& Sdl2Backend();

} // namespace platform
