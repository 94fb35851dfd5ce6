#pragma once
// Every file the generator makes, by the name it has under resources/art.

#include "byte_writer.h"

#include <string>
#include <vector>

namespace artgen {

struct ArtFile {
    std::string name;
    Bytes bytes;
};

std::vector<ArtFile> MakeArtSet();

} // namespace artgen
