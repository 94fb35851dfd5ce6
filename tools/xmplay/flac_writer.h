// FLAC files of 16-bit stereo, where the build has a FLAC encoder.
#pragma once

#include "sample_writer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace xmplay {

// Whether this build writes FLAC files.
bool FlacSupported();

// Creates a FLAC file at path for frames at rate Hz; null when it cannot be created (errno says
// why) or the build writes no FLAC.
std::unique_ptr<SampleWriter> OpenFlacWriter(const std::string& path, std::int32_t rate);

} // namespace xmplay
