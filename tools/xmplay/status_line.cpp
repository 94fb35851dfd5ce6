#include "tools/xmplay/status_line.h"

#include <algorithm>
#include <cstdio>

namespace xmplay {

namespace {

constexpr int BarWidth = 24;

double Fraction(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

} // namespace

std::string FormatTime(std::int64_t frames, std::int32_t rate) {
    std::int64_t seconds = rate > 0 ? frames / rate : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::string ProgressBar(double fraction, int width) {
    int filled = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * width);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '-') + "]";
}

std::string FormatPlayStatus(const PlayStatus& status) {
    std::string time = FormatTime(status.frame, status.rate);
    if (status.totalFrames)
        time += " / " + FormatTime(*status.totalFrames, status.rate);
    double fraction = status.totalFrames ? Fraction(status.frame, *status.totalFrames)
                                         : Fraction(status.row.order, status.songLength);
    char text[160];
    std::snprintf(text, sizeof text, "%s  order %d/%d  pattern %d  row %d  speed %d  bpm %d  %s",
                  time.c_str(), status.row.order, status.songLength, status.row.pattern,
                  status.row.row, status.row.speed, status.row.bpm,
                  ProgressBar(fraction, BarWidth).c_str());
    return text;
}

} // namespace xmplay
