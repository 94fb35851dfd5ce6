#include "y4m_writer.h"

#include <string>

bool Y4mWriter::WriteFrame(const platform::Frame& frame, std::string& error) {
    if (!headerWritten) {
        std::string header = "YUV4MPEG2 W" + std::to_string(frame.width) + " H" +
                             std::to_string(frame.height) + " F" + std::to_string(rateNumerator) +
                             ":" + std::to_string(rateDenominator) + " Ip A1:1 C420jpeg\n";
        if (!file.Write(header.data(), header.size(), error))
            return false;
        headerWritten = true;
    }
    ConvertToYuv420(frame, planes);
    static const char frameHeader[] = "FRAME\n";
    if (!file.Write(frameHeader, sizeof frameHeader - 1, error))
        return false;
    for (const auto* plane : {&planes.y, &planes.u, &planes.v})
        if (!file.Write(plane->data(), plane->size(), error))
            return false;
    return true;
}
