// The host API's version call: the version this library was built as.
#include "player/kavrin_player.h"

extern "C" int kavrin_version(void) {
    return KAVRIN_VERSION;
}
