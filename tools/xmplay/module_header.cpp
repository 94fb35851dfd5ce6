/*
 * Checks the XM signature and takes the title straight from the raw header bytes.
 */
#include "tools/xmplay/module_header.h"

#include <algorithm>
#include <string_view>

namespace xmplay {

namespace {

// The signature is 17 characters, so the title field starts right after it, at TitleOffset.
constexpr std::string_view Signature = "Extended Module: ";
constexpr std::size_t TitleOffset = 17;
constexpr std::size_t TitleLength = 20;

} // namespace

// The size check comes first, so std::equal never reads past a short buffer.
bool HasXmSignature(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= Signature.size() &&
           std::equal(Signature.begin(), Signature.end(), bytes.begin());
}

std::string ModuleTitle(const std::vector<std::uint8_t>& bytes) {
    std::string title;
    // The loop stops at the first NUL or at the end of the bytes, so a short header gives a short
    // or empty title.
    for (std::size_t i = TitleOffset; i < TitleOffset + TitleLength && i < bytes.size(); ++i) {
        std::uint8_t c = bytes[i];
        if (c == 0)
            break;
        title += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    }
    // find_last_not_of gives npos for an empty or all-blank title, and npos + 1 wraps to 0, so
    // everything is erased: "Song  " becomes "Song", and "   " becomes "".
    title.erase(title.find_last_not_of(' ') + 1);
    return title;
}

} // namespace xmplay
