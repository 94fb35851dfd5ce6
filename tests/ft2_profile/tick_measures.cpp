#include "tick_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ft2cases {

namespace {

constexpr std::size_t QuietFrames = 88; // 2 ms

double Rms(const StereoRender& render, std::size_t begin, std::size_t end, int side) {
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) {
        double value = render.frames[2 * i + side];
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// The RMS at frame `end` of a sine of the given pitch whose amplitude changes linearly: the
// amplitude of each frame follows from the value and the slope there, and a least-squares line
// through them is taken at the end. Without a pitch, the plain RMS.
double LevelAtEnd(const StereoRender& render, std::size_t begin, std::size_t end, int side,
                  double pitch) {
    if (pitch <= 0)
        return Rms(render, begin, end, side);
    double slopeScale = 2 * std::sin(2 * std::numbers::pi * pitch / RenderRate);
    double n = 0, sumT = 0, sumA = 0, sumTT = 0, sumTA = 0;
    for (std::size_t i = begin + 1; i + 1 < end; ++i) {
        double value = render.frames[2 * i + side];
        double slope =
            (render.frames[2 * (i + 1) + side] - render.frames[2 * (i - 1) + side]) / slopeScale;
        double amplitude = std::sqrt(value * value + slope * slope);
        double t = static_cast<double>(i) - static_cast<double>(end);
        n += 1;
        sumT += t;
        sumA += amplitude;
        sumTT += t * t;
        sumTA += t * amplitude;
    }
    double gradient = (n * sumTA - sumT * sumA) / (n * sumTT - sumT * sumT);
    double atEnd = (sumA - gradient * sumT) / n;
    return std::max(atEnd, 0.0) / std::numbers::sqrt2;
}

// The mean period between the first and last rising zero crossing, each placed between its two
// frames by linear interpolation: exact to a small fraction of a frame for a clean sine.
double Pitch(const StereoRender& render, std::size_t begin, std::size_t end, int side) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        double before = render.frames[2 * (i - 1) + side];
        double after = render.frames[2 * i + side];
        if (before < 0 && after >= 0) {
            double at = static_cast<double>(i - 1) + before / (before - after);
            if (crossings == 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 3)
        return 0;
    return RenderRate * (crossings - 1) / (last - first);
}

} // namespace

std::vector<TickMeasure> MeasureTicks(const StereoRender& render, std::size_t firstFrame) {
    std::vector<TickMeasure> ticks;
    for (std::size_t start = firstFrame; start + TickFrames <= render.FrameCount();
         start += TickFrames) {
        TickMeasure tick{};
        for (int side : {Left, Right}) {
            tick.pitch[side] = Pitch(render, start + SettleFrames, start + TickFrames, side);
            tick.level[side] = LevelAtEnd(render, start + SettleFrames, start + TickFrames, side,
                                          tick.pitch[side]);
        }
        ticks.push_back(tick);
    }
    return ticks;
}

std::vector<std::size_t> Onsets(const StereoRender& render, double threshold) {
    std::vector<std::size_t> onsets;
    std::size_t quiet = QuietFrames;
    for (std::size_t i = 0; i < render.FrameCount(); ++i) {
        bool sounds = std::max(std::fabs(render.frames[2 * i]),
                               std::fabs(render.frames[2 * i + 1])) > threshold;
        if (sounds && quiet >= QuietFrames)
            onsets.push_back(i);
        quiet = sounds ? 0 : quiet + 1;
    }
    return onsets;
}

} // namespace ft2cases
