// The most bytes of an input any fuzz target reads: room for a module's header with a few
// patterns and short samples, a small picture, or a script with its file. The loaders' work grows
// with every byte, and many small inputs teach the fuzzer more than a few large ones; a larger
// input (a large seed, a file run by hand) is cut here, so that it costs what the fuzzer's own do.
// scripts/fuzz gives libFuzzer the same limit.
#pragma once

#include <cstddef>

constexpr std::size_t MaxFuzzInputBytes = 8192;
