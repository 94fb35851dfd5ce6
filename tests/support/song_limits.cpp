/*
 * Checks a Song against limits in a fixed order and returns the first broken one as text. It
 * checks song-wide fields first, then patterns and the order table, then each instrument with its
 * used samples and its two envelopes. Each helper returns an empty string when its part is within
 * limits, and a caller stops at the first non-empty result, prefixing where it was found, as in
 * "instrument 3: volume loop point beyond the envelope".
 */
#include "song_limits.h"

#include "engine.h"
#include "music_channel.h"
#include "song_memory.h"

using namespace kavrin;

namespace testsupport {

namespace {

std::string PatternViolation(const Song* song) {
    if (song->patternCount < song->referencedPatternCount)
        return "fewer patterns than the order table names";
    for (int i = 0; i < song->songLength; ++i) {
        // Reads only the first songLength entries; SongLimitViolation has bounded songLength
        // before calling this.
        if (song->orders[i] >= song->patternCount)
            return "order entry beyond the patterns";
    }
    for (int i = 0; i < song->patternCount; ++i) {
        const Pattern& pattern = song->patterns[i];
        // Each pattern needs 1 to 256 rows and a cell array.
        if (pattern.rows < 1 || pattern.rows > 256 || pattern.cells == nullptr)
            return "pattern " + std::to_string(i) + " without rows";
    }
    return {};
}

std::string EnvelopeViolation(const EnvelopePoint* points, int count, int sustain, int loopStart,
                              int loopEnd, int type) {
    // The point count is limited even with the envelope off; with type 0 nothing else is checked.
    if (count > MaxEnvelopePoints)
        return "envelope with more than 12 points";
    if (type == 0)
        return {};
    if (count < 2)
        return "envelope on with fewer than 2 points";
    // The sustain and loop indices are checked only when their bit in type is set.
    if ((type & EnvelopeSustain) && sustain >= count)
        return "sustain point beyond the envelope";
    if ((type & EnvelopeLoop) && (loopStart >= count || loopEnd >= count))
        return "loop point beyond the envelope";
    for (int i = 0; i < count; ++i) {
        // Positions may repeat but not go back: 0, 10, 10 passes, and 0, 10, 5 fails at the third
        // point.
        if (points[i].value > 64 || (i > 0 && points[i].position < points[i - 1].position))
            return "envelope point out of order or above 64";
    }
    return {};
}

std::string SampleViolation(const Sample* sample) {
    // A sample has data exactly when it has frames.
    if ((sample->length > 0) != (sample->data != nullptr))
        return "sample data does not match its length";
    // A loop of length 0 passes only for an empty sample; NewSample's whole-sample range for
    // unlooped samples meets this.
    if (sample->loopLength == 0 && sample->length > 0)
        return "sample loop of length 0";
    // Widened to 64 bits, so a start plus length past 2^32 cannot wrap around and pass.
    if (std::uint64_t{sample->loopStart} + sample->loopLength > sample->length)
        return "sample loop beyond the sample";
    if (sample->loopMode != NoLoop && sample->loopMode != ForwardLoop &&
        sample->loopMode != PingPongLoop)
        return "unknown loop mode";
    if (sample->length > 0 && sample->bits != 16)
        return "sample data not 16-bit";
    if (sample->volume > 64)
        return "sample volume above 64";
    return {};
}

std::string InstrumentViolation(const Instrument& instrument) {
    if (instrument.sampleCount < 0 || instrument.sampleCount > MaxSamplesPerInstrument)
        return "sample count beyond 16";
    for (int slot = 0; slot < MaxSamplesPerInstrument; ++slot) {
        const Sample* sample = instrument.samples[slot];
        // Slots from sampleCount on must hold EmptySample. Used slots must be non-null, and an
        // EmptySample in one is not checked further.
        if (slot >= instrument.sampleCount && sample != &EmptySample)
            return "unused sample slot not EmptySample";
        if (sample == nullptr)
            return "sample slot without a sample";
        if (sample == &EmptySample)
            continue;
        if (std::string violation = SampleViolation(sample); !violation.empty())
            return violation;
    }
    if (std::string volume = EnvelopeViolation(
            instrument.volumeEnvelope, instrument.volumePointCount, instrument.volumeSustainPoint,
            instrument.volumeLoopStart, instrument.volumeLoopEnd, instrument.volumeType);
        !volume.empty())
        return "volume " + volume;
    std::string panning = EnvelopeViolation(
        instrument.panningEnvelope, instrument.panningPointCount, instrument.panningSustainPoint,
        instrument.panningLoopStart, instrument.panningLoopEnd, instrument.panningType);
    // An empty panning result passes through as the empty answer.
    return panning.empty() ? panning : "panning " + panning;
}

} // namespace

std::string SongLimitViolation(const Song* song) {
    // Checked before PatternViolation, which relies on songLength being in range when it walks the
    // orders.
    if (song->channelCount < 1 || song->channelCount > MaxChannels)
        return "channel count outside 1..32";
    if (song->songLength < 1 || song->songLength > MaxOrders)
        return "song length outside 1..256";
    if (song->restartPosition >= song->songLength)
        return "restart position beyond the song";
    if (song->defaultBpm == 0)
        return "BPM 0";
    if (song->tickCallback != SongTick)
        return "tick callback is not SongTick";
    if (std::string violation = PatternViolation(song); !violation.empty())
        return violation;
    if (song->instrumentCount > 128)
        return "more instruments than a cell can name";
    for (int i = 0; i < song->instrumentCount; ++i) {
        if (std::string violation = InstrumentViolation(song->instruments[i]); !violation.empty())
            return "instrument " + std::to_string(i) + ": " + violation;
    }
    return {};
}

} // namespace testsupport
