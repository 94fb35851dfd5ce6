/*
 * Streams frames as YUV4MPEG2: the first frame fixes the header's size, and each frame is then
 * converted into one of two alternating slots and queued with its header to the background writer.
 */
#include "y4m_writer.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view FrameHeader = "FRAME\n";

std::size_t FrameBytes(const platform::Frame& frame) {
    const std::size_t luma = static_cast<std::size_t>(frame.width) * frame.height;
    // Chroma has one byte per 2 x 2 block: a 640 x 480 frame takes 6 header bytes, 307,200 luma
    // bytes and 2 x 76,800 chroma bytes, 460,806 in all.
    const std::size_t chroma = static_cast<std::size_t>(frame.width / 2) * (frame.height / 2);
    return FrameHeader.size() + luma + 2 * chroma;
}

BackgroundWriter::Piece Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

bool Y4mWriter::WriteFrame(const platform::Frame& frame, std::string& error) {
    if (header.empty()) {
        header = "YUV4MPEG2 W" + std::to_string(frame.width) + " H" + std::to_string(frame.height) +
                 " F" + std::to_string(rateNumerator) + ":" + std::to_string(rateDenominator) +
                 " Ip A1:1 C420jpeg\n";
        // Room for two frames in a pipe: its reader can take one while the next is written.
        file.EnlargePipe(2 * FrameBytes(frame));
        writer.Queue({Bytes(header)});
    }
    if (writer.Failed(error))
        return false;
    Slot& slot = slots[nextSlot];
    nextSlot ^= 1;
    // Before this slot's planes are overwritten, waits until the writer has finished the frame
    // queued in it two frames ago.
    writer.WaitFor(slot.turn);
    ConvertToYuv420(frame, slot.planes);
    slot.turn = writer.Queue({Bytes(FrameHeader), slot.planes.y, slot.planes.u, slot.planes.v});
    return true;
}

bool Y4mWriter::Finish(std::string& error) {
    return writer.Finish(error);
}
