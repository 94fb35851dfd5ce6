// A file a program writes what it makes to: a path, or standard output for "-", or a pipe it was
// handed. Every write is checked; an output that could not be finished can be removed, so that
// no file is left behind whose header claims what was never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Creates or truncates `path`; "-" writes to standard output.
    bool Open(const std::string& path, std::string& error);
    // Writes to a descriptor the program already holds (a pipe), named `name` in messages; the
    // descriptor is closed with the file.
    void Adopt(int descriptor, const std::string& name);

    bool Write(const void* data, std::size_t bytes, std::string& error);
    // Where the file is a pipe, asks for room for `bytes` in it, so that the writer and its
    // reader take turns less often. Best effort: nothing else changes.
    void EnlargePipe(std::size_t bytes);
    // Whether earlier bytes can be rewritten (a regular file), as a header that is finished last.
    bool Seekable() const { return seekable; }
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t bytes, std::string& error);
    bool Close(std::string& error);
    // Closes without caring for errors and removes the file if this opened a regular file.
    void Discard();

    bool IsOpen() const { return descriptor >= 0; }
    const std::string& Name() const { return name; }

  private:
    bool Failed(std::string& error) const;

    int descriptor = -1;
    std::string name;
    bool seekable = false;
};

} // namespace platform
