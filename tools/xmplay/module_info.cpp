/*
 * Builds the --info text from a loaded song: one labelled line per fact, then the names of the
 * instruments and their samples. FormatModuleInfo joins these lines in a fixed order and asks the
 * song for each value through the kavrin accessors. FormatExactTime is declared in the header as
 * well, so it can also be used on its own.
 */
#include "module_info.h"

#include <cstdio>

namespace xmplay {

namespace {

// The song holds samples per instrument, so the total is the sum over all instruments.
int SampleCount(const kavrin_song* song) {
    int count = 0;
    for (int i = 0; i < kavrin_instrument_count(song); ++i)
        count += kavrin_sample_count(song, i);
    return count;
}

std::string Line(const char* name, const std::string& value) {
    return std::string(name) + value + "\n";
}

// "NAME (format 1.04)".
std::string Tracker(const kavrin_song* song) {
    int version = kavrin_format_version(song);
    char text[64];
    // The high byte is the major number and the low byte is printed as two hex digits, so 0x0104
    // gives "1.04".
    std::snprintf(text, sizeof text, "%s (format %d.%02x)", kavrin_tracker_name(song), version >> 8,
                  version & 0xFF);
    return text;
}

// "  3 name": a numbered line, without trailing spaces when the name is empty.
std::string NumberedName(const char* indent, int number, const std::string& name) {
    char numbered[32];
    // %3d right-aligns the number in three places after the indent, so 3 becomes "  3" and 123
    // stays "123".
    std::snprintf(numbered, sizeof numbered, "%s%3d", indent, number);
    return numbered + (name.empty() ? std::string() : " " + name) + "\n";
}

// Each instrument's name, and its samples' names beneath, numbered from 1 as trackers show them.
std::string Names(const kavrin_song* song) {
    std::string names;
    for (int instrument = 0; instrument < kavrin_instrument_count(song); ++instrument) {
        names += NumberedName("", instrument + 1, kavrin_instrument_name(song, instrument));
        for (int sample = 0; sample < kavrin_sample_count(song, instrument); ++sample)
            names += NumberedName("    ", sample + 1, kavrin_sample_name(song, instrument, sample));
    }
    return names;
}

} // namespace

std::string FormatExactTime(std::int64_t frames, std::int32_t rate) {
    // Adding half the rate before dividing rounds to the nearest millisecond: 23 frames at 44100
    // Hz is 0.52 ms and comes out as 1. Because rate is the divisor, it must be above 0.
    std::int64_t milliseconds = (frames * 1000 + rate / 2) / rate;
    char text[32];
    // Minutes are not wrapped into hours: 125000 ms prints "2:05.000", and 61 minutes prints "61:"
    // before the seconds.
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld",
                  static_cast<long long>(milliseconds / 60000),
                  static_cast<long long>(milliseconds / 1000 % 60),
                  static_cast<long long>(milliseconds % 1000));
    return text;
}

std::string FormatModuleInfo(const kavrin_song* song, std::optional<std::int64_t> lengthFrames,
                             std::int32_t rate, std::size_t fileBytes) {
    // Without a frame count the length reads "unknown". Any profile other than KAVRIN_PROFILE_SEED
    // is labelled ft2.
    return Line("Title:       ", kavrin_title(song)) +
           Line("Channels:    ", std::to_string(kavrin_channel_count(song))) +
           Line("Patterns:    ", std::to_string(kavrin_pattern_count(song))) +
           Line("Instruments: ", std::to_string(kavrin_instrument_count(song))) +
           Line("Samples:     ", std::to_string(SampleCount(song))) +
           Line("Orders:      ", std::to_string(kavrin_order_count(song))) +
           Line("Length:      ", lengthFrames ? FormatExactTime(*lengthFrames, rate) : "unknown") +
           Line("Tracker:     ", Tracker(song)) +
           Line("Profile:     ", kavrin_profile(song) == KAVRIN_PROFILE_SEED
                                     ? "seed (the intro's own player)"
                                     : "ft2 (as FastTracker 2 plays it)") +
           Line("File size:   ", std::to_string(fileBytes) + " bytes") +
           "Instrument and sample names:\n" + Names(song);
}

} // namespace xmplay
