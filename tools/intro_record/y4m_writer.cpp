#include "y4m_writer.h"

#include <string>

namespace {

constexpr char FrameHeader[] = "FRAME\n";

std::size_t FrameBytes(const platform::Frame& frame) {
    const std::size_t luma = static_cast<std::size_t>(frame.width) * frame.height;
    const std::size_t chroma = static_cast<std::size_t>(frame.width / 2) * (frame.height / 2);
    return sizeof FrameHeader - 1 + luma + 2 * chroma;
}

} // namespace

bool Y4mWriter::WriteFrame(const platform::Frame& frame, std::string& error) {
    if (!headerWritten) {
        std::string header = "YUV4MPEG2 W" + std::to_string(frame.width) + " H" +
                             std::to_string(frame.height) + " F" + std::to_string(rateNumerator) +
                             ":" + std::to_string(rateDenominator) + " Ip A1:1 C420jpeg\n";
        if (!file.Write(header.data(), header.size(), error))
            return false;
        headerWritten = true;
        // Room for two frames in a pipe: its reader can take one while the next is written.
        file.EnlargePipe(2 * FrameBytes(frame));
    }
    ConvertToYuv420(frame, planes);
    if (!file.Write(FrameHeader, sizeof FrameHeader - 1, error))
        return false;
    for (const auto* plane : {&planes.y, &planes.u, &planes.v})
        if (!file.Write(plane->data(), plane->size(), error))
            return false;
    return true;
}
