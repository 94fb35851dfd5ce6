// Builds without a FLAC encoder: the Windows one, for which the system has no FLAC library.
#include "flac_writer.h"

#include <cerrno>

namespace xmplay {

bool FlacSupported() {
    return false;
}

std::unique_ptr<SampleWriter> OpenFlacWriter(const std::string&, std::int32_t) {
    errno = ENOSYS;
    return nullptr;
}

} // namespace xmplay
