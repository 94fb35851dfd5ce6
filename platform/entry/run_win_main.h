// What the process entry does in the C runtime's place: start a backend, run WinMain, stop it.
#pragma once

#include "platform/backend.h"

namespace platform {

int RunWinMain(const Backend& backend, LPSTR commandLine);

} // namespace platform
