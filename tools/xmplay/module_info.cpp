#include "tools/xmplay/module_info.h"

#include "tools/xmplay/status_line.h"

namespace xmplay {

namespace {

int SampleCount(const kavrin_song* song) {
    int count = 0;
    for (int i = 0; i < kavrin_instrument_count(song); ++i)
        count += kavrin_sample_count(song, i);
    return count;
}

std::string Line(const char* name, const std::string& value) {
    return std::string(name) + value + "\n";
}

} // namespace

std::string FormatModuleInfo(const kavrin_song* song, std::optional<std::int64_t> lengthFrames,
                             std::int32_t rate) {
    return Line("Title:       ", kavrin_title(song)) +
           Line("Channels:    ", std::to_string(kavrin_channel_count(song))) +
           Line("Patterns:    ", std::to_string(kavrin_pattern_count(song))) +
           Line("Instruments: ", std::to_string(kavrin_instrument_count(song))) +
           Line("Samples:     ", std::to_string(SampleCount(song))) +
           Line("Orders:      ", std::to_string(kavrin_order_count(song))) +
           Line("Length:      ", lengthFrames ? FormatTime(*lengthFrames, rate) : "unknown");
}

} // namespace xmplay
