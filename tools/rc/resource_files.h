// Reads the files a resource script lists and turns them into resource bytes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rc {

using Bytes = std::vector<unsigned char>;

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path);

// A .bmp file as Windows keeps a bitmap resource: without its BITMAPFILEHEADER. On a fault,
// `error` says what is wrong and the result is empty.
std::optional<Bytes> BitmapResource(const Bytes& file, std::string& error);

// An .ico file, checked to be one: reserved 0, type 1, at least one 16-byte entry.
std::optional<Bytes> IconResource(const Bytes& file, std::string& error);

} // namespace rc
