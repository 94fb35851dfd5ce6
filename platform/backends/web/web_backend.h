// The browser backend's table: the page's canvas, its keys and its cursor.
#pragma once

#include "platform/backend.h"

namespace platform {

const Backend& WebBackend();

} // namespace platform
