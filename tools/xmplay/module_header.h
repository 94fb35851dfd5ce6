// What xmplay reads from a module's header bytes itself: the signature and the title, which the
// Song does not keep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xmplay {

// True when the bytes start with the XM signature.
bool HasXmSignature(const std::vector<std::uint8_t>& bytes);

// The module's name from the header, without trailing blanks; characters that cannot be shown
// on a terminal become '?'. Empty when the header is too short.
std::string ModuleTitle(const std::vector<std::uint8_t>& bytes);

} // namespace xmplay
