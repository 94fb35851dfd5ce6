#include "envelope.h"

#include "playback_profile.h"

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

// ft2 keeps an envelope of one point on: it holds that point's value.
std::uint8_t PlayedType(const Song& song, std::uint8_t type, std::uint8_t typeAsStored,
                        std::uint8_t pointCount) {
    return PlaysFt2(song) && pointCount == 1 ? typeAsStored : type;
}

EnvelopeShape VolumeEnvelope(const Song& song, const Instrument& instrument) {
    return {instrument.volumeEnvelope,
            instrument.volumePointCount,
            instrument.volumeSustainPoint,
            instrument.volumeLoopStart,
            instrument.volumeLoopEnd,
            PlayedType(song, instrument.volumeType, instrument.volumeTypeAsStored,
                       instrument.volumePointCount)};
}

EnvelopeShape PanningEnvelope(const Song& song, const Instrument& instrument) {
    return {instrument.panningEnvelope,
            instrument.panningPointCount,
            instrument.panningSustainPoint,
            instrument.panningLoopStart,
            instrument.panningLoopEnd,
            PlayedType(song, instrument.panningType, instrument.panningTypeAsStored,
                       instrument.panningPointCount)};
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

void ReleaseKey(const Song& song, MusicChannel& channel, const Instrument& instrument) {
    channel.keyOff = 1;
    if (PlaysFt2(song) && !(VolumeEnvelope(song, instrument).type & EnvelopeOn)) {
        channel.volume = 0;
        channel.updateFlags |= VolumeChanged;
    }
}

void SetEnvelopePosition(const EnvelopeShape& envelope, const EnvelopeState& state,
                         std::int32_t tick) {
    std::int32_t count = PointCount(envelope);
    if (count == 0)
        return;
    std::int32_t j = 0;
    while (j + 1 < count && tick > PointPosition(envelope, j + 1))
        j += 1;
    if (j + 1 >= count) {
        state.point = count - 1;
        state.output = PointValue(envelope, count - 1);
        state.done = 1;
        return;
    }
    state.done = 0;
    state.tick = tick;
    state.step = SegmentStep(envelope, j);
    // A target before the first point starts at the first point's value.
    std::int32_t into = std::max(0, tick - PointPosition(envelope, j));
    state.value = PointValue(envelope, j) * 65536 + into * state.step;
    state.output = state.value >> 16;
    state.point = j + 1;
}

} // namespace kavrin
