// Makes SDL's audio device the one the wave mapper opens, loading it from the module that is
// found beside the program, where it is installed, or where it was built.
#pragma once

#include <string>

namespace xmplay {

// False, with the reason in why, when the module cannot be loaded.
bool UseSdlAudio(std::string& why);

} // namespace xmplay
