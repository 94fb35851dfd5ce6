#include "tools/xmplay/module_info.h"

#include "tools/xmplay/status_line.h"

namespace xmplay {

namespace {

std::int32_t SampleCount(const Song& song) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < song.instrumentCount; ++i)
        count += song.instruments[i].sampleCount;
    return count;
}

std::string Line(const char* name, const std::string& value) {
    return std::string(name) + value + "\n";
}

} // namespace

std::string FormatModuleInfo(const std::string& title, const Song& song,
                             std::optional<std::int64_t> lengthFrames, std::int32_t rate) {
    return Line("Title:       ", title) + Line("Channels:    ", std::to_string(song.channelCount)) +
           Line("Patterns:    ", std::to_string(song.patternCount)) +
           Line("Instruments: ", std::to_string(song.instrumentCount)) +
           Line("Samples:     ", std::to_string(SampleCount(song))) +
           Line("Orders:      ", std::to_string(song.songLength)) +
           Line("Length:      ", lengthFrames ? FormatTime(*lengthFrames, rate) : "unknown");
}

} // namespace xmplay
