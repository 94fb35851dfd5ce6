// The file calls that differ between POSIX systems and Windows' C runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace platform {

// A new descriptor writing bytes unchanged to `path` (created or emptied), or to standard output
// for "-"; -1 with errno set on failure.
int OpenForWriting(const std::string& path);

// Writes at `offset` without moving the descriptor's position.
ssize_t WriteAt(int descriptor, const void* data, std::size_t bytes, std::uint64_t offset);

// Asks for room for `bytes` in a pipe where the system lets a program choose it (Linux); leaves
// the descriptor as it is otherwise, or when the system refuses.
void EnlargePipe(int descriptor, std::size_t bytes);

} // namespace platform
