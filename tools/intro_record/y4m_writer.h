// Writes frames as a YUV4MPEG2 stream (4:2:0, BT.601 limited range) that video encoders read.
#pragma once

#include "platform/frame.h"
#include "platform/output_file.h"
#include "yuv_planes.h"

#include <string>

class Y4mWriter {
  public:
    // The frame rate as a fraction (the intro shows a frame every 26 ms: 500/13).
    Y4mWriter(int rateNumerator, int rateDenominator)
        : rateNumerator(rateNumerator), rateDenominator(rateDenominator) {}

    // Where the stream goes: opened or handed a pipe before the first frame. The stream header
    // is written with the first frame.
    platform::OutputFile& Output() { return file; }
    bool WriteFrame(const platform::Frame& frame, std::string& error);

  private:
    platform::OutputFile file;
    int rateNumerator;
    int rateDenominator;
    bool headerWritten = false;
    YuvPlanes planes; // the frame being written, kept for the next
};
