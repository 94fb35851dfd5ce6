// Writes frames as PNG files (8-bit truecolour, zlib-compressed, no ancillary chunks, so the same
// frame always gives the same bytes).
#pragma once

#include "platform/frame.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

class PngWriter {
  public:
    PngWriter();
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Returns false with `error` set when the file cannot be written.
    bool Write(const std::string& path, const platform::Frame& frame, std::string& error);

  private:
    void ExpandRows(const platform::Frame& frame);
    void Compress();

    // Kept from file to file: a frame is 900 KB of rows, and fresh memory for each file cost more
    // than compressing it.
    std::vector<std::uint8_t> rows; // each row: filter type 0 (none), then R G B per pixel
    std::vector<std::uint8_t> file;
    z_stream stream{};
    bool compressorReady = false;
};
