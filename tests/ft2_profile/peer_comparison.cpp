#include "peer_comparison.h"

#include "tick_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ft2cases {

namespace {

// Onsets within this many frames are the same: both renderers ramp a start over about 128
// frames, crossing the threshold at slightly different points of slightly different ramps.
constexpr long OnsetToleranceFrames = 64;
// Levels within half a decibel, or within two steps of our per-side volume byte, are the same:
// a full note in the middle is 63 on each side, truncated twice on the way (voice volume, then
// panning), where openmpt keeps finer volumes.
constexpr double LevelToleranceDb = 0.5;
constexpr double LevelToleranceSteps = 2.0 / 63;
// Pitch and balance are compared where a side (or both) sounds at a twentieth of full level;
// onsets are where a side rises above a hundredth.
constexpr double AudibleLevel = 0.05;
constexpr double OnsetLevel = 0.01;
// The balance (R - L) / (R + L): our truncated volume bytes move it by up to about 0.01, the
// renderers' panning laws agree (both linear, measured).
constexpr double BalanceTolerance = 0.03;
constexpr std::size_t MaxDifferences = 12;
constexpr std::size_t PeerFadeFrames = 4410; // 100 ms
// Rows and ticks in messages count at the cases' speed.
constexpr int SpeedTicks = 6;

const char* SideName(int side) {
    return side == Left ? "L" : "R";
}

std::string Format(const char* format, auto... values) {
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string OnsetTick(long frame) {
    return frame < 0 ? "none" : Format("at tick %.2f", frame / double(TickFrames));
}

double Decibels(double ratio) {
    return 20 * std::log10(ratio);
}

double Balance(const TickMeasure& tick) {
    return (tick.level[Right] - tick.level[Left]) / (tick.level[Right] + tick.level[Left]);
}

StereoRender Shifted(const StereoRender& render, long frames) {
    StereoRender shifted;
    if (frames >= 0) {
        auto from = render.frames.begin() + std::min<long>(2 * frames, render.frames.size());
        shifted.frames.assign(from, render.frames.end());
    } else {
        shifted.frames.assign(static_cast<std::size_t>(-2 * frames), 0.0f);
        shifted.frames.insert(shifted.frames.end(), render.frames.begin(), render.frames.end());
    }
    return shifted;
}

// One line for a measure that differs on one side, or on both alike (a note in the middle).
void AddSides(const std::string& where, const char* measure, const std::string (&values)[2],
              std::vector<std::string>& differences) {
    if (!values[Left].empty() && values[Left] == values[Right]) {
        differences.push_back(where + measure + " L,R " + values[Left]);
        return;
    }
    for (int side : {Left, Right})
        if (!values[side].empty())
            differences.push_back(where + measure + " " + SideName(side) + " " + values[side]);
}

void CompareTick(int index, const TickMeasure& ours, const TickMeasure& peer, double level,
                 double pitchTolerance, std::vector<std::string>& differences) {
    std::string where =
        Format("tick %d (row %d:%d): ", index, index / SpeedTicks, index % SpeedTicks);
    std::string levels[2], pitches[2];
    for (int side : {Left, Right}) {
        double oursLevel = ours.level[side] / level, peerLevel = peer.level[side] / level;
        if (std::fabs(oursLevel - peerLevel) > LevelToleranceSteps &&
            std::fabs(Decibels(oursLevel / peerLevel)) > LevelToleranceDb)
            levels[side] = Format("ours %.3f, openmpt %.3f", oursLevel, peerLevel);
        if (oursLevel >= AudibleLevel && peerLevel >= AudibleLevel &&
            std::fabs(ours.pitch[side] / peer.pitch[side] - 1) > pitchTolerance)
            pitches[side] =
                Format("ours %.2f Hz, openmpt %.2f Hz", ours.pitch[side], peer.pitch[side]);
    }
    AddSides(where, "level", levels, differences);
    AddSides(where, "pitch", pitches, differences);
    double oursTotal = (ours.level[Left] + ours.level[Right]) / level;
    double peerTotal = (peer.level[Left] + peer.level[Right]) / level;
    if (oursTotal >= AudibleLevel && peerTotal >= AudibleLevel &&
        std::fabs(Balance(ours) - Balance(peer)) > BalanceTolerance)
        differences.push_back(where + Format("balance (R-L)/(R+L) ours %+.3f, openmpt %+.3f",
                                             Balance(ours), Balance(peer)));
}

} // namespace

Calibration Calibrate(const StereoRender& ours, const StereoRender& peer) {
    // Tick 2 of a plain note: long after its start, nothing changes in it.
    TickMeasure oursTick = MeasureTicks(ours, 0).at(2), peerTick = MeasureTicks(peer, 0).at(2);
    double oursSum = oursTick.level[Left] + oursTick.level[Right];
    double peerSum = peerTick.level[Left] + peerTick.level[Right];
    return {.peerGain = oursSum / peerSum, .level = oursSum / 2};
}

std::vector<std::string> CompareRenders(const StereoRender& ours, StereoRender peer,
                                        const Calibration& calibration, double pitchTolerance) {
    for (float& value : peer.frames)
        value = static_cast<float>(value * calibration.peerGain);
    std::vector<std::string> differences;
    // A sine's peak is its RMS times the square root of 2.
    double onsetThreshold = OnsetLevel * calibration.level * std::sqrt(2.0);
    std::vector<std::size_t> oursOnsets = Onsets(ours, onsetThreshold);
    std::vector<std::size_t> peerOnsets = Onsets(peer, onsetThreshold);
    // openmpt123 ends a song with a fade of what still sounds; the song itself is over by then.
    peer.frames.resize(peer.frames.size() - std::min(peer.frames.size(), 2 * PeerFadeFrames));
    if (!oursOnsets.empty() && !peerOnsets.empty()) {
        long offset = static_cast<long>(peerOnsets[0]) - static_cast<long>(oursOnsets[0]);
        peer = Shifted(peer, offset);
        for (std::size_t& onset : peerOnsets)
            onset -= offset;
    }
    for (std::size_t i = 0; i < std::max(oursOnsets.size(), peerOnsets.size()); ++i) {
        long oursAt = i < oursOnsets.size() ? static_cast<long>(oursOnsets[i]) : -1;
        long peerAt = i < peerOnsets.size() ? static_cast<long>(peerOnsets[i]) : -1;
        if (oursAt < 0 || peerAt < 0 || std::labs(oursAt - peerAt) > OnsetToleranceFrames)
            differences.push_back(Format("onset %zu: ours %s, openmpt %s", i,
                                         OnsetTick(oursAt).c_str(), OnsetTick(peerAt).c_str()));
    }
    std::vector<TickMeasure> oursTicks = MeasureTicks(ours, 0), peerTicks = MeasureTicks(peer, 0);
    if (oursTicks.size() != peerTicks.size())
        differences.push_back(Format("length: ours %zu ticks, openmpt %zu ticks", oursTicks.size(),
                                     peerTicks.size()));
    for (std::size_t t = 0; t < std::min(oursTicks.size(), peerTicks.size()); ++t)
        CompareTick(static_cast<int>(t), oursTicks[t], peerTicks[t], calibration.level,
                    pitchTolerance, differences);
    if (differences.size() > MaxDifferences) {
        std::size_t more = differences.size() - MaxDifferences;
        differences.resize(MaxDifferences);
        differences.push_back(Format("and %zu more", more));
    }
    return differences;
}

} // namespace ft2cases
