// GetStockObject: the stock brushes, which live as long as the process.
#include "platform/win32.h"

namespace {

const int brushCount = NULL_BRUSH + 1;
const char stockBrushes[brushCount] = {}; // their addresses are the handles

} // namespace

HGDIOBJ WINAPI GetStockObject(int object) {
    if (object < 0 || object >= brushCount)
        return nullptr;
    return const_cast<char*>(&stockBrushes[object]);
}
