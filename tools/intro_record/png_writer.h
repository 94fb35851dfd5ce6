// Writes an RGB image as a PNG file (8-bit truecolour, zlib-compressed, no ancillary chunks, so
// the same image always gives the same bytes).
#pragma once

#include "rgb_image.h"

#include <string>

// Returns false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);
