// The host API's loading, module facts and release.
#include "format/xm_layout.h"
#include "host_song.h"
#include "live_songs.h"
#include "module_file.h"
#include "player/kavrin_player.h"
#include "player/player.h"
#include "player/resource_file.h"
#include "song_memory.h"
#include "xm_loader.h"

#include <cstdlib>
#include <new>

using namespace kavrin;

namespace {

// Callers may pass a null result when they do not want the code.
void SetResult(int* result, int value) {
    if (result != nullptr)
        *result = value;
}

// Undoes kavrin_load_memory's allocations, the song's data and both block buffers, and accepts
// null.
void Release(kavrin_song* loaded) {
    if (loaded == nullptr)
        return;
    SongFreeData(loaded->song);
    std::free(loaded->mix);
    std::free(loaded->pcm);
    delete loaded;
}

// Frees what was built so far, reports why, and returns null, so each failure in loading is a
// single return.
kavrin_song* Refuse(kavrin_song* loaded, int* result, int why) {
    Release(loaded);
    SetResult(result, why);
    return nullptr;
}

// The bytes kavrin_serve_memory serves.
const std::uint8_t* servedData = nullptr;
// Set to 0 when the served bytes are larger than MaxModuleBytes.
std::int32_t servedSize = 0;

// Ignores the name: every open serves the same bytes. calloc leaves the MemoryFile's other fields
// at zero, and null comes back when allocation fails.
void* OpenServed(const char*) {
    auto* file = static_cast<MemoryFile*>(std::calloc(1, sizeof(MemoryFile)));
    if (file != nullptr) {
        file->data = servedData;
        file->size = servedSize;
    }
    return file;
}

// The text of a number macro, as a string literal.
#define STRINGIZE(value) #value
// The second level expands the macro before # turns it into text, so the message holds the rate
// numbers rather than the macro names.
#define TEXT_OF(value) STRINGIZE(value)

// Guards every read of the instruments arrays by index.
bool InstrumentExists(const kavrin_song* song, int instrument) {
    return song != nullptr && instrument >= 0 && instrument < song->song->instrumentCount;
}

} // namespace

extern "C" {

// Returns fixed strings that need no freeing. Any code not listed gives "unknown result".
const char* kavrin_result_text(int result) {
    switch (result) {
    case KAVRIN_OK:
        return "no error";
    case KAVRIN_CANNOT_OPEN:
        return "cannot be opened or read";
    case KAVRIN_NOT_XM:
        return "not an XM module";
    case KAVRIN_TOO_LARGE:
        return "too large for an XM module";
    case KAVRIN_DAMAGED:
        return "a damaged XM module";
    case KAVRIN_OUT_OF_MEMORY:
        return "out of memory";
    case KAVRIN_BUSY:
        return "the player is playing another song";
    case KAVRIN_BAD_ARGUMENT:
        return "invalid argument";
    case KAVRIN_UNKNOWN_LENGTH:
        return "the song's end was not found";
    case KAVRIN_BAD_RATE:
        return "the rate is outside " TEXT_OF(KAVRIN_MIN_RATE) ".." TEXT_OF(KAVRIN_MAX_RATE) " Hz";
    default:
        return "unknown result";
    }
}

kavrin_song* kavrin_load_memory(const void* data, size_t size, int* result) {
    auto* bytes = static_cast<const std::uint8_t*>(data);
    // The signature is checked before the size, so null data or foreign bytes report KAVRIN_NOT_XM
    // even when they are large.
    if (bytes == nullptr || !format::xm::HasSignature(bytes, size))
        return Refuse(nullptr, result, KAVRIN_NOT_XM);
    if (size > MaxModuleBytes)
        return Refuse(nullptr, result, KAVRIN_TOO_LARGE);
    auto* loaded = new (std::nothrow) kavrin_song{};
    if (loaded == nullptr)
        return Refuse(nullptr, result, KAVRIN_OUT_OF_MEMORY);
    // Two values per stereo frame, interleaved: 7680 floats and 7680 samples for one largest
    // block.
    loaded->mix = static_cast<float*>(std::calloc(2 * MaxBlockFrames, sizeof(float)));
    loaded->pcm = static_cast<std::int16_t*>(std::calloc(2 * MaxBlockFrames, sizeof(std::int16_t)));
    if (loaded->mix == nullptr || loaded->pcm == nullptr)
        return Refuse(loaded, result, KAVRIN_OUT_OF_MEMORY);
    ParseFailure failure{};
    loaded->song =
        ParseXm(bytes, static_cast<std::int64_t>(size), nullptr, &loaded->names, &failure);
    // A parse failure other than running out of memory is reported as a damaged module.
    if (loaded->song == nullptr)
        return Refuse(loaded, result,
                      failure == ParseFailure::OutOfMemory ? KAVRIN_OUT_OF_MEMORY : KAVRIN_DAMAGED);
    // Every song loaded here starts in the ft2 profile, and kavrin_set_profile can change it.
    loaded->song->profile = KAVRIN_PROFILE_FT2;
    DescribeDamage(loaded->names, loaded->loadWarning, sizeof loaded->loadWarning);
    // Registered so that kavrin_free only accepts songs returned from here.
    NoteLiveSong(loaded);
    SetResult(result, KAVRIN_OK);
    return loaded;
}

void* kavrin_read_file(const char* path, size_t* size, int* result) {
    int why = KAVRIN_OK;
    std::size_t count = 0;
    // A null path is never handed to ReadModuleFile. The size is still written as 0 and the result
    // becomes KAVRIN_BAD_ARGUMENT.
    std::uint8_t* bytes = path != nullptr ? ReadModuleFile(path, &count, &why) : nullptr;
    if (path == nullptr)
        why = KAVRIN_BAD_ARGUMENT;
    if (size != nullptr)
        *size = count;
    SetResult(result, why);
    return bytes;
}

void kavrin_free_bytes(void* bytes) {
    std::free(bytes);
}

// Only the pointer is kept, so the host's bytes must stay valid for as long as files are opened
// through these callbacks.
void kavrin_serve_memory(const void* data, size_t size) {
    servedData = static_cast<const std::uint8_t*>(data);
    // The player's streams count in 32 bits: larger bytes are no module it loads.
    servedSize = size <= MaxModuleBytes ? static_cast<std::int32_t>(size) : 0;
    // A memory file reads, seeks and closes like the one over the program's resources.
    SetFileCallbacks(OpenServed, ResourceClose, ResourceRead, ResourceSeek, ResourceTell);
}

kavrin_song* kavrin_load_file(const char* path, int* result) {
    std::size_t size = 0;
    void* bytes = kavrin_read_file(path, &size, result);
    // The read's result code is left in place, so the host learns why the file could not be read.
    if (bytes == nullptr)
        return nullptr;
    kavrin_song* loaded = kavrin_load_memory(bytes, size, result);
    // The file's bytes are freed right after parsing, whether or not loading succeeded.
    kavrin_free_bytes(bytes);
    return loaded;
}

void kavrin_free(kavrin_song* song) {
    // A song that is not live, such as one already freed, is ignored. It is stopped first so that
    // the player no longer holds it when its memory goes.
    if (song == nullptr || !TakeLiveSong(song))
        return;
    kavrin_stop(song);
    Release(song);
}

// Each accessor answers "" or 0 for a null song.
const char* kavrin_title(const kavrin_song* song) {
    return song != nullptr ? song->names.title : "";
}

const char* kavrin_tracker_name(const kavrin_song* song) {
    return song != nullptr ? song->names.tracker : "";
}

int kavrin_format_version(const kavrin_song* song) {
    return song != nullptr ? song->names.formatVersion : 0;
}

int64_t kavrin_missing_sample_bytes(const kavrin_song* song) {
    return song != nullptr ? song->names.missingSampleBytes : 0;
}

const char* kavrin_load_warning(const kavrin_song* song) {
    return song != nullptr ? song->loadWarning : "";
}

int kavrin_channel_count(const kavrin_song* song) {
    return song != nullptr ? song->song->channelCount : 0;
}

int kavrin_pattern_count(const kavrin_song* song) {
    return song != nullptr ? song->song->patternCount : 0;
}

int kavrin_order_count(const kavrin_song* song) {
    return song != nullptr ? song->song->songLength : 0;
}

int kavrin_instrument_count(const kavrin_song* song) {
    return song != nullptr ? song->song->instrumentCount : 0;
}

int kavrin_sample_count(const kavrin_song* song, int instrument) {
    return InstrumentExists(song, instrument) ? song->song->instruments[instrument].sampleCount : 0;
}

const char* kavrin_instrument_name(const kavrin_song* song, int instrument) {
    return InstrumentExists(song, instrument) ? song->names.instruments[instrument].name : "";
}

const char* kavrin_sample_name(const kavrin_song* song, int instrument, int sample) {
    // kavrin_sample_count already returns 0 for a null song or an instrument out of range, so this
    // one check covers all three indices.
    if (sample < 0 || sample >= kavrin_sample_count(song, instrument))
        return "";
    return song->names.instruments[instrument].samples[sample];
}

} // extern "C"
