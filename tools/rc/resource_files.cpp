#include "resource_files.h"

#include <fstream>
#include <iterator>

namespace rc {

namespace {

const std::size_t bitmapFileHeaderSize = 14;
const std::size_t bitmapInfoHeaderMinimum = 12; // the oldest (core) header

unsigned ReadWord(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

} // namespace

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return bytes;
}

std::optional<Bytes> BitmapResource(const Bytes& file, std::string& error) {
    if (file.size() < bitmapFileHeaderSize + bitmapInfoHeaderMinimum || file[0] != 'B' ||
        file[1] != 'M') {
        error = "not a BMP file";
        return std::nullopt;
    }
    return Bytes(file.begin() + bitmapFileHeaderSize, file.end());
}

std::optional<Bytes> IconResource(const Bytes& file, std::string& error) {
    unsigned count = file.size() >= 6 ? ReadWord(file, 4) : 0;
    if (file.size() < 6 || ReadWord(file, 0) != 0 || ReadWord(file, 2) != 1 || count == 0 ||
        file.size() < 6 + 16 * count) {
        error = "not an icon file";
        return std::nullopt;
    }
    return file;
}

} // namespace rc
