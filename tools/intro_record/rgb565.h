// RGB565, the pixels the intro presents, at 8 bits per channel: what the frame writers start from.
#pragma once

// Red, green and blue of one pixel, or of several side by side in the lanes of vectors.
template <typename Value> struct Rgb { Value r, g, b; };

// RGB565 at 8 bits per channel, the high bits replicated into the low ones so that white stays
// white. `Pixels` is an unsigned integer or a vector of them.
template <typename Pixels> Rgb<Pixels> ExpandRgb565(Pixels pixels) {
    const Pixels r = pixels >> 11, g = pixels >> 5 & 0x3F, b = pixels & 0x1F;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}
