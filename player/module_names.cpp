#include "module_names.h"

#include <algorithm>

namespace kavrin {

void ReadNameAt(XmReader& reader, std::int64_t offset, int length, char* name) {
    std::int64_t back = Position(reader);
    char stored[NameLength] = {};
    SeekTo(reader, offset);
    ReadBytes(reader, stored, std::min(length, NameLength));
    SeekTo(reader, back);
    int kept = 0;
    for (int i = 0; i < length && i < NameLength && stored[i] != 0; ++i) {
        auto c = static_cast<unsigned char>(stored[i]);
        name[kept++] = c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    while (kept > 0 && name[kept - 1] == ' ')
        --kept;
    name[kept] = 0;
}

} // namespace kavrin
