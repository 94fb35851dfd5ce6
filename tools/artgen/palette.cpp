/*
 * Reduces a canvas to an indexed picture. Each pixel is rounded to 8 bits, non-black colours are
 * lifted off the RGB565 key, and distinct colours are counted in a histogram. Median cut splits
 * runs of the entry vector into at most 255 boxes, and each box's weighted average becomes a
 * palette entry from 1 upward; exact black keeps index 0. The histogram is an ordered map and
 * sorts break ties by packed colour, so the same canvas always gives the same palette.
 */
#include "tools/artgen/palette.h"

#include <algorithm>
#include <map>

namespace artgen {

namespace {

// Index 0 is reserved for black, leaving 255 entries.
constexpr int MaxVisibleColours = 255;

uint32_t Pack(Rgb8 c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

Rgb8 Unpack(uint32_t v) {
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

uint8_t Channel(Rgb8 c, int channel) {
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

Rgb8 KeepVisible(Rgb8 c) {
    // Raising blue to 8 takes the colour out of the key: (3, 2, 5) becomes (3, 2, 8), whose 565
    // blue is 1. Callers pass only non-black colours, so exact black is never lifted.
    if (ConvertsToKey(c))
        c.b = 8;
    return c;
}

struct Entry {
    Rgb8 colour;
    uint64_t count;
};

// A box of the median cut: a run of entries in one vector.
struct Box {
    size_t begin, end;
};

// Squared error of the box's pixels around their mean, per channel.
std::array<double, 3> ChannelErrors(const std::vector<Entry>& entries, Box box) {
    double count = 0, sum[3] = {}, squares[3] = {};
    for (size_t i = box.begin; i < box.end; ++i) {
        const double n = static_cast<double>(entries[i].count);
        count += n;
        for (int channel = 0; channel < 3; ++channel) {
            const double value = Channel(entries[i].colour, channel);
            sum[channel] += n * value;
            squares[channel] += n * value * value;
        }
    }
    std::array<double, 3> errors{};
    for (int channel = 0; channel < 3; ++channel)
        errors[channel] = squares[channel] - sum[channel] * sum[channel] / count;
    return errors;
}

// Splits the box whose pixels stray furthest from its mean, across its worst channel, at the
// median of its pixels; false when no box can split. Large smooth gradients get many colours.
bool SplitWorstBox(std::vector<Entry>& entries, std::vector<Box>& boxes) {
    size_t chosen = boxes.size();
    double chosenError = 0;
    int chosenChannel = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
        // A box holding a single colour cannot be split.
        if (boxes[b].end - boxes[b].begin < 2)
            continue;
        const std::array<double, 3> errors = ChannelErrors(entries, boxes[b]);
        const double total = errors[0] + errors[1] + errors[2];
        // The comparison is strict, so ties keep the earlier box and a box with zero error is
        // never chosen.
        if (total > chosenError) {
            chosen = b;
            chosenError = total;
            chosenChannel =
                static_cast<int>(std::max_element(errors.begin(), errors.end()) - errors.begin());
        }
    }
    if (chosen == boxes.size())
        return false;
    Box box = boxes[chosen];
    // Ties on the channel are broken by packed colour, so the order, and with it the split, does
    // not depend on sort stability.
    std::sort(entries.begin() + box.begin, entries.begin() + box.end,
              [chosenChannel](const Entry& a, const Entry& b) {
                  uint8_t ka = Channel(a.colour, chosenChannel);
                  uint8_t kb = Channel(b.colour, chosenChannel);
                  return ka != kb ? ka < kb : Pack(a.colour) < Pack(b.colour);
              });
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i)
        total += entries[i].count;
    uint64_t seen = 0;
    size_t middle = box.begin + 1;
    // The split falls after the entry where the running count first reaches half the total, and
    // each side keeps at least one entry. Counts 5, 1, 1 split into {5} and {1, 1}.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        seen += entries[i].count;
        middle = i + 1;
        if (seen * 2 >= total)
            break;
    }
    boxes[chosen] = {box.begin, middle};
    boxes.push_back({middle, box.end});
    return true;
}

Rgb8 AverageOf(const std::vector<Entry>& entries, Box box) {
    uint64_t sum[3] = {}, total = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] += Channel(entries[i].colour, channel) * entries[i].count;
        total += entries[i].count;
    }
    auto mean = [&](int channel) {
        // The weighted mean is rounded by adding half the total before dividing: a sum of 7 over a
        // total of 2 gives 4.
        return static_cast<uint8_t>((sum[channel] + total / 2) / total);
    };
    return {mean(0), mean(1), mean(2)};
}

} // namespace

IndexedImage Quantize(const Canvas& canvas) {
    std::map<uint32_t, uint64_t> histogram;
    std::vector<Rgb8> pixels;
    pixels.reserve(static_cast<size_t>(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgb8 c = ToRgb8(canvas.At(x, y));
            // Black skips the histogram and maps to index 0 through the entry preset in indexOf.
            if (c != Rgb8{})
                c = KeepVisible(c);
            pixels.push_back(c);
            if (c != Rgb8{})
                ++histogram[Pack(c)];
        }
    }

    std::vector<Entry> entries;
    for (auto [packed, count] : histogram)
        entries.push_back({Unpack(packed), count});
    std::vector<Box> boxes;
    if (!entries.empty())
        boxes.push_back({0, entries.size()});
    // Stops at 255 boxes, at one box per distinct colour, or when no box can split. With 255 or
    // fewer colours, each colour gets its own entry.
    while (boxes.size() < std::min<size_t>(MaxVisibleColours, entries.size()) &&
           SplitWorstBox(entries, boxes)) {
    }

    IndexedImage image;
    image.width = canvas.Width();
    image.height = canvas.Height();
    std::map<uint32_t, uint8_t> indexOf{{0, 0}};
    for (size_t b = 0; b < boxes.size(); ++b) {
        // Entries past the number of boxes stay black. KeepVisible is applied again because an
        // average of visible colours can land in the key.
        image.palette[b + 1] = KeepVisible(AverageOf(entries, boxes[b]));
        for (size_t i = boxes[b].begin; i < boxes[b].end; ++i)
            indexOf[Pack(entries[i].colour)] = static_cast<uint8_t>(b + 1);
    }
    image.indices.reserve(pixels.size());
    for (Rgb8 c : pixels)
        image.indices.push_back(indexOf.at(Pack(c)));
    return image;
}

} // namespace artgen
