// A module rendered whole at 44100 Hz as stereo float frames (left, right; 1.0 is full scale), by
// our player in the ft2 profile and by Debian's openmpt123 as a peer to measure against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ft2cases {

constexpr int RenderRate = 44100;

struct StereoRender {
    std::vector<float> frames; // interleaved left, right
    std::size_t FrameCount() const { return frames.size() / 2; }
};

// Renders to the song's end through the host API, in the ft2 profile.
StereoRender RenderOurs(const std::vector<std::uint8_t>& module);

// The openmpt123 command that is run, for messages.
std::string PeerCommandLine();

// Renders with openmpt123; nullopt with *error saying why when it cannot.
std::optional<StereoRender> RenderPeer(const std::vector<std::uint8_t>& module, std::string* error);

} // namespace ft2cases
