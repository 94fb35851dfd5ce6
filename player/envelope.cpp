#include "envelope.h"

#include <algorithm>

namespace kavrin {

// Damaged instruments may claim more than 12 points, values above 64 or indexes beyond the
// points in use: every access goes through these helpers and stays inside the points.
namespace {

std::int32_t PointCount(const EnvelopeShape& envelope) {
    return std::min<std::int32_t>(envelope.pointCount, MaxEnvelopePoints);
}

std::int32_t PointValue(const EnvelopeShape& envelope, std::int32_t i) {
    return std::min<std::int32_t>(envelope.points[i].value, 64);
}

std::int32_t PointPosition(const EnvelopeShape& envelope, std::int32_t i) {
    return envelope.points[i].position;
}

// 16.16 change per tick from point i to point i + 1; 0 for a segment of no length (or,
// in damaged data, of negative length).
std::int32_t SegmentStep(const EnvelopeShape& envelope, std::int32_t i) {
    std::int32_t length = PointPosition(envelope, i + 1) - PointPosition(envelope, i);
    if (length <= 0)
        return 0;
    return (PointValue(envelope, i + 1) - PointValue(envelope, i)) * 65536 / length;
}

bool HasLoop(const EnvelopeShape& envelope) {
    return (envelope.type & EnvelopeLoop) != 0 && envelope.loopStart < PointCount(envelope);
}

// Handles reaching the state's point; true when the envelope stays there this tick.
bool ReachPoint(MusicChannel& channel, const EnvelopeShape& envelope, const EnvelopeState& state,
                std::uint8_t flag) {
    std::int32_t count = PointCount(envelope);
    if (HasLoop(envelope) && state.point == envelope.loopEnd) {
        state.point = envelope.loopStart;
        state.tick = PointPosition(envelope, state.point);
    }
    std::int32_t i = state.point;
    bool last = i == count - 1;
    bool sustained =
        (envelope.type & EnvelopeSustain) != 0 && i == envelope.sustainPoint && channel.keyOff == 0;
    if (last || sustained) {
        state.output = PointValue(envelope, i);
        if (last)
            state.done = 1;
        channel.updateFlags |= flag;
        return true;
    }
    state.step = SegmentStep(envelope, i);
    state.value = PointValue(envelope, i) * 65536;
    state.point = i + 1;
    return false;
}

} // namespace

EnvelopeShape VolumeEnvelope(const Instrument& instrument) {
    return {instrument.volumeEnvelope,  instrument.volumePointCount, instrument.volumeSustainPoint,
            instrument.volumeLoopStart, instrument.volumeLoopEnd,    instrument.volumeType};
}

EnvelopeShape PanningEnvelope(const Instrument& instrument) {
    return {instrument.panningEnvelope,     instrument.panningPointCount,
            instrument.panningSustainPoint, instrument.panningLoopStart,
            instrument.panningLoopEnd,      instrument.panningType};
}

EnvelopeState VolumeEnvelopeState(MusicChannel& channel) {
    return {channel.volEnvTick,   channel.volEnvPoint, channel.volEnvValue,
            channel.volEnvOutput, channel.volEnvStep,  channel.volEnvDone};
}

EnvelopeState PanningEnvelopeState(MusicChannel& channel) {
    return {channel.panEnvTick,   channel.panEnvPoint, channel.panEnvValue,
            channel.panEnvOutput, channel.panEnvStep,  channel.panEnvDone};
}

void StepEnvelope(MusicChannel& channel, const EnvelopeShape& envelope, const EnvelopeState& state,
                  std::uint8_t flag) {
    bool inside = state.point < PointCount(envelope);
    // A point at or behind the tick counts as reached, so that points whose positions do not
    // increase are passed one per tick instead of freezing the envelope.
    if (inside && PointPosition(envelope, state.point) <= state.tick) {
        if (ReachPoint(channel, envelope, state, flag))
            return;
    } else if (inside) {
        state.value += state.step;
    }
    state.output = state.value >> 16;
    state.tick += 1;
    channel.updateFlags |= flag;
}

void SetEnvelopePosition(MusicChannel& channel, const Instrument& instrument, std::int32_t tick) {
    EnvelopeShape envelope = VolumeEnvelope(instrument);
    std::int32_t count = PointCount(envelope);
    if (count == 0)
        return;
    std::int32_t j = 0;
    while (j + 1 < count && tick > PointPosition(envelope, j + 1))
        j += 1;
    if (j + 1 >= count) {
        channel.volEnvPoint = count - 1;
        channel.volEnvOutput = PointValue(envelope, count - 1);
        channel.volEnvDone = 1;
        return;
    }
    channel.volEnvDone = 0;
    channel.volEnvTick = tick;
    channel.volEnvStep = SegmentStep(envelope, j);
    // A target before the first point starts at the first point's value.
    std::int32_t into = std::max(0, tick - PointPosition(envelope, j));
    channel.volEnvValue = PointValue(envelope, j) * 65536 + into * channel.volEnvStep;
    channel.volEnvOutput = channel.volEnvValue >> 16;
    channel.volEnvPoint = j + 1;
}

} // namespace kavrin
