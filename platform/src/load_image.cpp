// LoadImageA for bitmaps: from the module's resources or a .bmp file, scaled on request.
#include "bmp_reader.h"
#include "faults.h"
#include "nearest_pixel.h"
#include "platform/resources.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using platform::gdi::Image;

// Files larger than any picture the reader accepts are not read.
constexpr std::streamoff MaxFileSize = std::streamoff{1} << 27;
// Caps the width times height of the bitmap made: 1 << 24 is 16777216 pixels, 64 MiB at four bytes
// each.
constexpr std::int64_t MaxScaledPixels = std::int64_t{1} << 24;

// A resource number cannot name a file. Opening at the end lets tellg give the file's size before
// it is read.
std::optional<Image> LoadBitmapFile(LPCSTR path) {
    if (IS_INTRESOURCE(path))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const std::streamoff size = file.tellg();
    // Empty files and files over MaxFileSize (1 << 27 bytes, 128 MiB) are refused before any
    // buffer is allocated.
    if (size <= 0 || size > MaxFileSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return platform::bmp::ReadBmpFile(bytes.data(), bytes.size());
}

// Without a module handle there is nothing to search.
std::optional<Image> LoadBitmapResource(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr)
        return std::nullopt;
    const platform::ResourceData* resource =
        platform::FindModuleResource(instance, RT_BITMAP, name);
    if (resource == nullptr)
        return std::nullopt;
    return platform::bmp::ReadPackedDib(resource->bytes, resource->size);
}

// Scaled to width x height.
Image Scaled(const Image& image, int width, int height) {
    // Nearest-pixel scaling: shrinking 4 pixels wide to 2, target x 1 reads source x 1 * 4 / 2 =
    // 2.
    Image scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::int64_t sourceY = platform::NearestSourcePixel(y, image.height, height);
        for (int x = 0; x < width; ++x) {
            const std::int64_t sourceX = platform::NearestSourcePixel(x, image.width, width);
            scaled.pixels[static_cast<std::size_t>(y) * width + x] =
                image.pixels[sourceY * image.width + sourceX];
        }
    }
    return scaled;
}

} // namespace

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    if (platform::CallFails("LoadImageA"))
        return nullptr;
    if (type != IMAGE_BITMAP || name == nullptr || cx < 0 || cy < 0)
        return nullptr;
    std::optional<Image> image =
        (flags & LR_LOADFROMFILE) != 0 ? LoadBitmapFile(name) : LoadBitmapResource(instance, name);
    if (!image)
        return nullptr;
    // A size of 0 keeps the bitmap's own width or height.
    const int width = cx != 0 ? cx : image->width;
    const int height = cy != 0 ? cy : image->height;
    // Multiplied in 64 bits, so a large cx times cy cannot overflow before the comparison.
    if (std::int64_t{width} * height > MaxScaledPixels)
        return nullptr;
    // Scaled only when a size differs, so a plain load makes no extra copy.
    if (width != image->width || height != image->height)
        image = Scaled(*image, width, height);
    return platform::gdi::CreateBitmapFromImage(std::move(*image));
}
