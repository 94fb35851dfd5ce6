// Writes frames as a YUV4MPEG2 stream (4:2:0, BT.601 limited range) that video encoders read.
#pragma once

#include "rgb_image.h"

#include <cstdio>
#include <string>

class Y4mWriter {
  public:
    ~Y4mWriter();

    // Opens the file; the stream header is written with the first frame. The frame rate is
    // given as a fraction (the intro shows a frame every 26 ms: 500/13).
    bool Open(const std::string& path, int rateNumerator, int rateDenominator, std::string& error);
    bool WriteFrame(const RgbImage& image, std::string& error);
    bool Close(std::string& error);

  private:
    std::FILE* file = nullptr;
    std::string path;
    int rateNumerator = 0;
    int rateDenominator = 1;
    bool headerWritten = false;
};
