// Memory about to be written in full, backed by the system in one call instead of a page fault
// for each page as it is first written. A fault costs far more than its share of such a call
// (about 40 us against 1.5 us a page on the virtual machines the project is built on), and a
// module's buffer and its Song are written page after page as soon as they are allocated.
#pragma once

#include <cstddef>

namespace kavrin {

// Asks the system to back the pages that count bytes from bytes touch, where it can; elsewhere,
// or when it cannot, each page comes when it is first written, as it would have anyway. The
// contents are left as they are.
void BackNow(void* bytes, std::size_t count);

} // namespace kavrin
