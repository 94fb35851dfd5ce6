#include "yuv_planes.h"

#include "rgb565.h"

#include <algorithm>
#include <cstring>

namespace {

// Eight 16-bit values side by side: pixels, channels or sums. Every lane goes through the same
// integer arithmetic, so every machine gives the same bytes, eight at a time: a video carries
// 300,000 pixels a frame.
typedef std::uint16_t Lanes __attribute__((vector_size(16)));
typedef std::int16_t SignedLanes __attribute__((vector_size(16)));
typedef std::uint8_t Bytes __attribute__((vector_size(8)));

constexpr int LaneCount = 8;
constexpr int StepPixels = 2 * LaneCount; // a step of a row gives eight 2 x 2 blocks

// BT.601 limited range. The sums stay within 16 bits (luma at most 56,228 unsigned, chroma within
// +-28,688 signed), and the results within 16-235 (luma) and 16-240 (chroma): nothing to clamp.
Bytes Luma(const Rgb<Lanes>& c) {
    return __builtin_convertvector(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16, Bytes);
}
Bytes BlueDifference(const Rgb<SignedLanes>& c) {
    return __builtin_convertvector(((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128, Bytes);
}
Bytes RedDifference(const Rgb<SignedLanes>& c) {
    return __builtin_convertvector(((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128, Bytes);
}

Lanes Load(const std::uint16_t* pixels) {
    Lanes lanes;
    std::memcpy(&lanes, pixels, sizeof lanes);
    return lanes;
}

void Store(std::uint8_t* out, Bytes values) {
    std::memcpy(out, &values, sizeof values);
}

// The rounded average of each 2 x 2 block, from the column sums (top plus bottom pixel) of
// sixteen columns: lane k averages columns 2k and 2k + 1.
SignedLanes AverageBlocks(Lanes left, Lanes right) {
    const Lanes even = __builtin_shufflevector(left, right, 0, 2, 4, 6, 8, 10, 12, 14);
    const Lanes odd = __builtin_shufflevector(left, right, 1, 3, 5, 7, 9, 11, 13, 15);
    return reinterpret_cast<SignedLanes>((even + odd + 2) >> 2);
}

// Sixteen pixels of a pair of rows: their luma, and the chroma of their eight blocks.
void ConvertStep(const std::uint16_t* top, const std::uint16_t* bottom, std::uint8_t* topLuma,
                 std::uint8_t* bottomLuma, std::uint8_t* u, std::uint8_t* v) {
    const Rgb<Lanes> topLeft = ExpandRgb565(Load(top)), topRight = ExpandRgb565(Load(top + 8));
    const Rgb<Lanes> bottomLeft = ExpandRgb565(Load(bottom));
    const Rgb<Lanes> bottomRight = ExpandRgb565(Load(bottom + 8));
    Store(topLuma, Luma(topLeft));
    Store(topLuma + 8, Luma(topRight));
    Store(bottomLuma, Luma(bottomLeft));
    Store(bottomLuma + 8, Luma(bottomRight));
    auto average = [&](Lanes Rgb<Lanes>::*channel) {
        return AverageBlocks(topLeft.*channel + bottomLeft.*channel,
                             topRight.*channel + bottomRight.*channel);
    };
    const Rgb<SignedLanes> blocks{average(&Rgb<Lanes>::r), average(&Rgb<Lanes>::g),
                                  average(&Rgb<Lanes>::b)};
    Store(u, BlueDifference(blocks));
    Store(v, RedDifference(blocks));
}

// The last pixels of a row pair (fewer than a step) go through the same step, copied into a step
// of black pixels; only what belongs to the frame is copied back.
void ConvertLastStep(const std::uint16_t* top, const std::uint16_t* bottom, int count,
                     std::uint8_t* topLuma, std::uint8_t* bottomLuma, std::uint8_t* u,
                     std::uint8_t* v) {
    std::uint16_t pixels[2][StepPixels] = {};
    std::copy_n(top, count, pixels[0]);
    std::copy_n(bottom, count, pixels[1]);
    std::uint8_t luma[2][StepPixels], chroma[2][LaneCount];
    ConvertStep(pixels[0], pixels[1], luma[0], luma[1], chroma[0], chroma[1]);
    std::copy_n(luma[0], count, topLuma);
    std::copy_n(luma[1], count, bottomLuma);
    std::copy_n(chroma[0], count / 2, u); // a last odd column has no block
    std::copy_n(chroma[1], count / 2, v);
}

// Whether `count` pixels of a row pair differ from those the planes were converted from; the
// new ones are kept for the next frame.
bool TakeIfChanged(const std::uint16_t* top, const std::uint16_t* bottom, int count,
                   std::uint16_t* sourceTop, std::uint16_t* sourceBottom) {
    const std::size_t bytes = sizeof *top * count;
    if (std::memcmp(top, sourceTop, bytes) == 0 && std::memcmp(bottom, sourceBottom, bytes) == 0)
        return false;
    std::memcpy(sourceTop, top, bytes);
    std::memcpy(sourceBottom, bottom, bytes);
    return true;
}

// A frame of a new size: every pixel is converted.
void Resize(YuvPlanes& planes, int width, int height) {
    planes.y.resize(static_cast<std::size_t>(width) * height);
    planes.u.resize(static_cast<std::size_t>(width / 2) * (height / 2));
    planes.v.resize(planes.u.size());
    planes.source.assign(planes.y.size(), 0);
    planes.width = width;
    planes.height = height;
}

} // namespace

// Chroma is taken from the average of each 2 x 2 block (the frame sizes here are even). A last
// odd row goes through as a pair with itself: its luma written twice, its chroma not kept. The
// planes are converted by steps of sixteen pixels of a row pair (what one step of chroma covers):
// a step whose pixels are those of the last frame is already right.
void ConvertToYuv420(const platform::Frame& frame, YuvPlanes& planes) {
    const int w = frame.width, h = frame.height;
    const bool convertAll = w != planes.width || h != planes.height;
    if (convertAll)
        Resize(planes, w, h);
    std::vector<std::uint8_t> unkeptChroma(h % 2 == 0 ? 0 : static_cast<std::size_t>(w / 2));
    for (int y = 0; y < h; y += 2) {
        const bool pair = y + 1 < h;
        const std::uint16_t* top = frame.pixels + static_cast<std::size_t>(y) * frame.pitch;
        const std::uint16_t* bottom = pair ? top + frame.pitch : top;
        std::uint8_t* topLuma = planes.y.data() + static_cast<std::size_t>(y) * w;
        std::uint8_t* bottomLuma = pair ? topLuma + w : topLuma;
        const std::size_t blocksBefore = static_cast<std::size_t>(y / 2) * (w / 2);
        std::uint8_t* u = pair ? planes.u.data() + blocksBefore : unkeptChroma.data();
        std::uint8_t* v = pair ? planes.v.data() + blocksBefore : unkeptChroma.data();
        std::uint16_t* sourceTop = planes.source.data() + static_cast<std::size_t>(y) * w;
        std::uint16_t* sourceBottom = pair ? sourceTop + w : sourceTop;
        auto changed = [&](int x, int count) { // takes the new pixels in any case
            return TakeIfChanged(top + x, bottom + x, count, sourceTop + x, sourceBottom + x) ||
                   convertAll;
        };
        int x = 0;
        for (; x + StepPixels <= w; x += StepPixels)
            if (changed(x, StepPixels))
                ConvertStep(top + x, bottom + x, topLuma + x, bottomLuma + x, u + x / 2, v + x / 2);
        if (x < w && changed(x, w - x))
            ConvertLastStep(top + x, bottom + x, w - x, topLuma + x, bottomLuma + x, u + x / 2,
                            v + x / 2);
    }
}
