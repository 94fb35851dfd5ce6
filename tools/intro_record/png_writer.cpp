/*
 * Turns an RGB565 frame into PNG bytes in memory and writes them out in one go. Write expands the
 * pixels into filtered rows and puts the signature and IHDR into `file`. It then opens an IDAT
 * chunk with length 0 and deflates all rows into it. Last, it patches the length and adds the
 * chunk's CRC and an empty IEND. One z_stream, made in the constructor, is reset for each file; if
 * it could not be made, every Write fails.
 */
#include "png_writer.h"

#include "platform/output_file.h"
#include "rgb565.h"

namespace {

constexpr int CompressionLevel = 6;

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Starts a chunk: its length and type. EndChunk adds its check value.
std::size_t BeginChunk(std::vector<std::uint8_t>& out, const char type[4], std::size_t length) {
    // The CRC covers the type and the data but not the length, so the type's offset is what
    // EndChunk needs.
    AppendBigEndian(out, static_cast<std::uint32_t>(length));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    return typeAt;
}

void EndChunk(std::vector<std::uint8_t>& out, std::size_t typeAt) {
    uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

void AppendHeaderChunk(std::vector<std::uint8_t>& out, int width, int height) {
    const std::size_t typeAt = BeginChunk(out, "IHDR", 13);
    AppendBigEndian(out, static_cast<std::uint32_t>(width));
    AppendBigEndian(out, static_cast<std::uint32_t>(height));
    out.insert(out.end(), {8, 2, 0, 0, 0}); // 8 bits, truecolour, deflate, no filter, no interlace
    EndChunk(out, typeAt);
}

} // namespace

PngWriter::PngWriter() {
    compressorReady = deflateInit(&stream, CompressionLevel) == Z_OK;
}

PngWriter::~PngWriter() {
    if (compressorReady)
        deflateEnd(&stream);
}

void PngWriter::ExpandRows(const platform::Frame& frame) {
    // Each row is one filter byte plus 3 bytes a pixel: a 640-pixel row takes 1921 bytes.
    rows.resize(static_cast<std::size_t>(frame.width * 3 + 1) * frame.height);
    std::uint8_t* out = rows.data();
    for (int y = 0; y < frame.height; ++y) {
        // `pitch` counts pixels, not bytes, between row starts.
        const std::uint16_t* row = frame.pixels + static_cast<std::size_t>(y) * frame.pitch;
        *out++ = 0;
        for (int x = 0; x < frame.width; ++x) {
            const Rgb<unsigned> rgb = ExpandRgb565(unsigned{row[x]});
            *out++ = static_cast<std::uint8_t>(rgb.r);
            *out++ = static_cast<std::uint8_t>(rgb.g);
            *out++ = static_cast<std::uint8_t>(rgb.b);
        }
    }
}

// Appends the rows, compressed in one go, to the file.
void PngWriter::Compress() {
    const std::size_t start = file.size();
    // deflateBound is the most deflate can produce for this input, so one Z_FINISH call completes
    // the stream without more output space.
    file.resize(start + deflateBound(&stream, static_cast<uLong>(rows.size())));
    deflateReset(&stream);
    stream.next_in = rows.data();
    stream.avail_in = static_cast<uInt>(rows.size());
    stream.next_out = file.data() + start;
    stream.avail_out = static_cast<uInt>(file.size() - start);
    deflate(&stream, Z_FINISH);
    // total_out counts from the reset, so this trims the buffer to what was actually produced.
    file.resize(start + stream.total_out);
}

bool PngWriter::Write(const std::string& path, const platform::Frame& frame, std::string& error) {
    if (!compressorReady) {
        error = "cannot start the image compressor: out of memory";
        return false;
    }
    ExpandRows(frame);
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.assign(std::begin(signature), std::end(signature));
    AppendHeaderChunk(file, frame.width, frame.height);
    const std::size_t lengthAt = file.size();
    // The length is not known until the rows are compressed, so it is 0 now and patched below.
    const std::size_t typeAt = BeginChunk(file, "IDAT", 0);
    Compress();
    const std::size_t dataBytes = file.size() - typeAt - 4;
    for (int i = 0; i < 4; ++i)
        file[lengthAt + i] = static_cast<std::uint8_t>(dataBytes >> (24 - 8 * i));
    EndChunk(file, typeAt);
    EndChunk(file, BeginChunk(file, "IEND", 0));

    platform::OutputFile out;
    if (!out.Open(path, error))
        return false;
    if (out.Write(file.data(), file.size(), error) && out.Close(error))
        return true;
    out.Discard();
    return false;
}
