/*
 * Builds the one-line status texts. FormatPlayStatus joins its fields with two-space gaps. When
 * the width left over fits a bar of at least MinBarWidth cells, it appends one, capped at
 * BarWidth. Otherwise it drops the fields with the lowest keep until the line fits, then cuts what
 * remains. With a known stop frame, both the time and the bar follow frames; without one, the bar
 * follows the order position.
 */
#include "status_line.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace xmplay {

namespace {

constexpr int BarWidth = 24;
// A bar narrower than this says too little to be worth its room.
constexpr int MinBarWidth = 4;
constexpr std::string_view FieldGap = "  ";

double Fraction(std::int64_t part, std::int64_t whole) {
    // A whole of zero or less gives 0, so an empty song shows an empty bar instead of dividing by
    // zero.
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

} // namespace

std::string FormatTime(std::int64_t frames, std::int32_t rate) {
    // Whole seconds, truncated: 90000 frames at 44100 Hz is 2 seconds, shown as "0:02".
    std::int64_t seconds = rate > 0 ? frames / rate : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::string ProgressBar(double fraction, int width) {
    // Cells round down: a fraction of 0.5 at width 24 fills 12 cells, and 0.99 fills 23.
    int filled = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * width);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '-') + "]";
}

namespace {

struct Field {
    std::string text;
    int keep; // fields with the lowest keep go first when the line is too long
};

std::string Joined(const std::vector<Field>& fields) {
    std::string line;
    for (const Field& field : fields)
        line += (line.empty() ? "" : std::string(FieldGap)) + field.text;
    return line;
}

std::string Cut(std::string text, int width) {
    if (static_cast<int>(text.size()) > width)
        text.resize(static_cast<std::size_t>(std::max(width, 0)));
    return text;
}

} // namespace

std::string FormatPlayStatus(const PlayStatus& status, int width) {
    std::string time = FormatTime(status.frame, status.rate);
    if (status.totalFrames)
        time += " / " + FormatTime(*status.totalFrames, status.rate);
    auto number = [](const char* name, int value) { return name + std::to_string(value); };
    std::vector<Field> fields = {
        {time, 6},
        {"order " + std::to_string(status.row.order) + "/" + std::to_string(status.songLength), 5},
        {number("pattern ", status.row.pattern), 3},
        {number("row ", status.row.row), 4},
        {number("speed ", status.row.speed), 2},
        {number("bpm ", status.row.bpm), 1},
    };
    std::string line = Joined(fields);
    // The room left after a gap and the bar's two brackets: at width 100, a 60-character line
    // leaves 100 - 62 - 2 = 36, which the bar caps at 24 cells.
    int room = width - static_cast<int>(line.size() + FieldGap.size()) - 2;
    if (room >= MinBarWidth) {
        double fraction = status.totalFrames ? Fraction(status.frame, *status.totalFrames)
                                             : Fraction(status.row.order, status.songLength);
        return line + std::string(FieldGap) + ProgressBar(fraction, std::min(room, BarWidth));
    }
    // At least one field stays, and the time (keep 6) goes last; Cut trims it if it is still too
    // wide.
    while (static_cast<int>(line.size()) > width && fields.size() > 1) {
        fields.erase(
            std::min_element(fields.begin(), fields.end(),
                             [](const Field& a, const Field& b) { return a.keep < b.keep; }));
        line = Joined(fields);
    }
    return Cut(line, width);
}

std::string FormatSongHeading(const SongSummary& song, int width) {
    std::string length =
        song.lengthFrames ? FormatTime(*song.lengthFrames, song.rate) : "length unknown";
    return Cut(song.title + "  (" + std::to_string(song.channels) + " channels, " + length + ")",
               width);
}

} // namespace xmplay
