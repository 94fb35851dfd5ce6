/*
 * Copies fixed-length name fields from the module into printable, zero-terminated strings and
 * turns the loader's record of where the file ends early into one sentence for people. ReadNameAt
 * leaves the reader where it found it, so it can be called in the middle of sequential reading.
 */
#include "module_names.h"

#include <algorithm>
#include <cstdio>

namespace kavrin {

// name needs room for min(length, NameLength) + 1 bytes.
void ReadNameAt(XmReader& reader, std::int64_t offset, int length, char* name) {
    std::int64_t back = Position(reader);
    char stored[NameLength] = {};
    SeekTo(reader, offset);
    // Reading at most NameLength bytes keeps a longer length within stored.
    ReadBytes(reader, stored, std::min(length, NameLength));
    // Going back lets the caller's sequential reads carry on as if no name had been read.
    SeekTo(reader, back);
    int kept = 0;
    for (int i = 0; i < length && i < NameLength && stored[i] != 0; ++i) {
        auto c = static_cast<unsigned char>(stored[i]);
        name[kept++] = c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    // For example "Lead  " becomes "Lead", and a name of only spaces becomes "".
    while (kept > 0 && name[kept - 1] == ' ')
        --kept;
    name[kept] = 0;
}

// text gets at most size bytes, cut by snprintf.
void DescribeDamage(const ModuleNames& names, char* text, std::size_t size) {
    const FilePart& cut = names.cutInside;
    // Instruments are numbered from 1 and patterns from 0, as trackers show them.
    switch (cut.kind) {
    case FilePart::None:
        std::snprintf(text, size, "%s", "");
        break;
    case FilePart::Header:
        std::snprintf(text, size, "the file is cut short inside its header");
        break;
    case FilePart::Pattern:
        std::snprintf(text, size, "the file is cut short inside pattern %d", cut.index);
        break;
    case FilePart::Instrument:
        // cut.index 0 is reported as instrument 1.
        std::snprintf(text, size, "the file is cut short inside instrument %d", cut.index + 1);
        break;
    case FilePart::SampleData:
        std::snprintf(text, size,
                      "the file is cut short inside the sample data of instrument %d: %lld bytes "
                      "are missing and play as silence",
                      cut.index + 1, static_cast<long long>(names.missingSampleBytes));
        break;
    }
}

} // namespace kavrin
