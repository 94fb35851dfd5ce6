/*
 * Loads the files a resource script names and turns bitmap and icon files into resource bytes
 * after checking their format. Each function reports failure as an empty result, not by throwing.
 */
#include "resource_files.h"

#include "format/bmp_layout.h"
#include "format/ico_layout.h"

#include <fstream>
#include <iterator>

namespace rc {

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Only badbit counts as a failed read, so an empty file gives an empty but present result.
    if (file.bad())
        return std::nullopt;
    return bytes;
}

std::optional<Bytes> BitmapResource(const Bytes& file, std::string& error) {
    if (!format::bmp::IsBmpFile(file.data(), file.size())) {
        error = "not a BMP file";
        return std::nullopt;
    }
    return Bytes(file.begin() + format::bmp::FileHeaderSize, file.end());
}

std::optional<Bytes> IconResource(const Bytes& file, std::string& error) {
    if (!format::ico::IsIconDirectory(file.data(), file.size())) {
        error = "not an icon file";
        return std::nullopt;
    }
    return file;
}

} // namespace rc
