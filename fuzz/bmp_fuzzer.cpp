// libFuzzer target: any bytes as a .bmp file and, past the 14-byte file header, as a packed DIB (a
// bitmap resource), so every seed file reaches both readers. A picture that is read must hold
// exactly the pixels its size says.
#include "bmp_reader.h"
#include "input_limit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::size_t fileHeaderSize = 14;

void CheckImage(const std::optional<platform::gdi::Image>& image) {
    if (!image)
        return;
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) {
        std::fprintf(stderr, "picture of %d x %d holds %zu pixels\n", image->width, image->height,
                     image->pixels.size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, MaxFuzzInputBytes);
    CheckImage(platform::bmp::ReadBmpFile(data, size));
    if (size >= fileHeaderSize)
        CheckImage(platform::bmp::ReadPackedDib(data + fileHeaderSize, size - fileHeaderSize));
    return 0;
}
