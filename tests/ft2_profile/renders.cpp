/*
 * Renders a module in two ways and returns both as interleaved stereo float frames. One way runs
 * our player in process, in the ft2 profile. The other writes the module into a fresh temporary
 * directory, runs openmpt123 on it through the shell, and reads back the WAV it wrote. ReadWav
 * walks the RIFF chunks and takes the format from the "fmt " chunk. That chunk must come before
 * "data", or the format check fails.
 */
#include "renders.h"

#include "player/kavrin_player.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace ft2cases {

namespace {

namespace fs = std::filesystem;

// Linear interpolation, as our mixer does, so that both resample the sine alike. Ramping 3: a
// start ramps over about 126 frames and a cut over about 150, nearest to our 128 (measured).
// Float output: no dither, no clipping.
constexpr const char* PeerFlags = "--batch --quiet --no-progress --no-meters --samplerate 44100 "
                                  "--channels 2 --float --filter 2 --ramping 3 --stereo 100 "
                                  "--gain 0 --repeat 0 --force";

constexpr int CommandNotFound = 127; // the shell's status

// Lets the unique_ptr in RenderOurs free the song on every return path, including the early one.
struct SongDeleter {
    void operator()(kavrin_song* song) const { kavrin_free(song); }
};

// Copies the bytes in host byte order; memcpy avoids an unaligned read. The caller keeps at + 4
// within the bytes.
std::uint32_t U32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::uint16_t U16(const std::vector<char>& bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Reads a stereo 44100 Hz WAV of 32-bit float or 16-bit PCM frames.
std::optional<StereoRender> ReadWav(const fs::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        *error = "not a WAV file: " + path.string();
        return std::nullopt;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    // Each chunk is a four-byte id, a four-byte size and a body. A size running past the end is
    // clipped, so a truncated file yields what it holds.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = U32(bytes, at + 4);
        std::size_t body = at + 8;
        if (body + size > bytes.size())
            size = static_cast<std::uint32_t>(bytes.size() - body);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            bits = U16(bytes, body + 14);
            if (format == 0xFFFE && size >= 26) // extensible: the subformat's first two bytes
                format = U16(bytes, body + 24);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (channels != 2 || rate != RenderRate ||
                !((format == 3 && bits == 32) || (format == 1 && bits == 16))) {
                *error = "unexpected WAV format in " + path.string();
                return std::nullopt;
            }
            StereoRender render;
            // A whole frame needs two values, so an odd last value is dropped. For example, 10
            // bytes of 16-bit PCM give 5 values and keep 4.
            std::size_t values = size / (bits / 8);
            render.frames.resize(values - values % 2);
            for (std::size_t i = 0; i < render.frames.size(); ++i) {
                if (format == 3) {
                    std::memcpy(&render.frames[i], bytes.data() + body + 4 * i, 4);
                } else {
                    std::int16_t value = 0;
                    std::memcpy(&value, bytes.data() + body + 2 * i, 2);
                    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
                    render.frames[i] = value / 32768.0f;
                }
            }
            return render;
        }
        at = body + size + (size & 1);
    }
    *error = "no data in " + path.string();
    return std::nullopt;
}

} // namespace

StereoRender RenderOurs(const std::vector<std::uint8_t>& module) {
    int result = KAVRIN_OK;
    std::unique_ptr<kavrin_song, SongDeleter> song(
        kavrin_load_memory(module.data(), module.size(), &result));
    StereoRender render;
    // A failure to load, set the profile or start gives an empty render, and the load's result
    // code is not reported.
    if (!song || kavrin_set_profile(song.get(), KAVRIN_PROFILE_FT2) != KAVRIN_OK ||
        kavrin_start(song.get(), RenderRate) != KAVRIN_OK)
        return render;
    constexpr long Chunk = 4096;
    std::vector<float> block(2 * Chunk);
    long count = 0;
    // The return value counts frames, so 2 * count floats are valid. The loop stops at zero or a
    // negative count.
    while ((count = kavrin_render_float(song.get(), block.data(), Chunk)) > 0)
        render.frames.insert(render.frames.end(), block.begin(), block.begin() + 2 * count);
    return render;
}

std::string PeerCommandLine() {
    return std::string("openmpt123 ") + PeerFlags + " -o OUT.wav IN.xm";
}

std::optional<StereoRender> RenderPeer(const std::vector<std::uint8_t>& module,
                                       std::string* error) {
    // mkdtemp replaces the Xs in place, so pattern names the created directory afterwards.
    char pattern[] = "/tmp/ft2cases-XXXXXX";
    if (!mkdtemp(pattern)) {
        *error = "cannot make a temporary directory";
        return std::nullopt;
    }
    fs::path dir = pattern;
    fs::path input = dir / "case.xm", output = dir / "case.wav", log = dir / "log.txt";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()),
               static_cast<std::streamsize>(module.size()));
    // Both output streams go to the log, so a failure message can quote it.
    std::string command = std::string("openmpt123 ") + PeerFlags + " -o " + output.string() + " " +
                          input.string() + " >" + log.string() + " 2>&1";
    int status = std::system(command.c_str());
    std::optional<StereoRender> render;
    // std::system returns a wait status; an exit code of 127 means the shell found no such
    // command. Any other nonzero status, signals included, is reported raw.
    if (WIFEXITED(status) && WEXITSTATUS(status) == CommandNotFound) {
        *error = "openmpt123 is not installed";
    } else if (status != 0) {
        std::ifstream logFile(log);
        std::string text{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
        *error = "openmpt123 failed (status " + std::to_string(status) + "): " + text;
    } else {
        render = ReadWav(output, error);
    }
    // The error_code overload does not throw. Removal runs on every path once the directory
    // exists, so no temporary files remain.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return render;
}

} // namespace ft2cases
