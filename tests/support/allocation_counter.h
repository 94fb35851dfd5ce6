// Counting allocation functions for programs that check that some code allocates nothing, or how
// much. Linking this replaces the process's global operator new and, outside the sanitizers (which
// bring their own), malloc, calloc, realloc and free; a test can also make a coming calloc fail.
#pragma once

namespace testsupport {

// Allocations made in the process so far.
long AllocationCount();

// Whether the C allocation functions are replaced: counted, and calloc able to fail.
bool ReplacesCAllocation();

// The nth calloc from now returns null (1: the next one); 0 disarms.
void FailCalloc(int nth);

// Bytes in blocks allocated and not yet freed, and the most there were since ResetPeakBytes.
// Counted only where the C allocation functions are replaced.
long LiveBytes();
void ResetPeakBytes();
long PeakBytes();

} // namespace testsupport
