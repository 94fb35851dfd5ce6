// DirectDraw clippers: a clip list of rectangles, or the client area of a window.
#include "ddraw_objects.h"

namespace platform::ddraw {

namespace {

// More rectangles than any sensible region has; a larger count is taken for garbage.
constexpr DWORD MaxClipRects = 1 << 16;

bool ValidClipList(const RGNDATAHEADER& header) {
    return header.dwSize == sizeof(RGNDATAHEADER) && header.iType == RDH_RECTANGLES &&
           header.nCount <= MaxClipRects && header.nRgnSize >= header.nCount * sizeof(RECT);
}

} // namespace

Clipper::Clipper(DirectDrawObject& owner) : TrackedObject("clipper"), owner(&owner) {
    owner.AddRefObject();
}

void Clipper::Destroy() {
    rects.clear();
    owner->ReleaseObject();
}

HRESULT Clipper::SetClipList(LPRGNDATA clipList, DWORD flags) {
    if (HRESULT refused = BeginCall("IDirectDrawClipper::SetClipList"); FAILED(refused))
        return refused;
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    if (window != nullptr)
        return DDERR_CLIPPERISUSINGHWND;
    if (clipList == nullptr) {
        hasClipList = false;
        rects.clear();
        return DD_OK;
    }
    if (!ValidClipList(clipList->rdh))
        return DDERR_INVALIDCLIPLIST;
    header = clipList->rdh;
    const auto* first = reinterpret_cast<const RECT*>(clipList->Buffer);
    rects.assign(first, first + header.nCount);
    hasClipList = true;
    return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD flags, HWND newWindow) {
    if (HRESULT refused = BeginCall("IDirectDrawClipper::SetHWnd"); FAILED(refused))
        return refused;
    if (flags != 0 || (newWindow != nullptr && !IsWindow(newWindow)))
        return DDERR_INVALIDPARAMS;
    window = newWindow;
    return DD_OK;
}

std::vector<RECT> Clipper::ClipRects() const {
    if (hasClipList)
        return rects;
    // A window clipper clips to the window's client area, on the screen.
    RECT client;
    POINT origin = {0, 0};
    if (window == nullptr || !GetClientRect(window, &client) || !ClientToScreen(window, &origin))
        return {};
    OffsetRect(&client, origin.x, origin.y);
    return {client};
}

} // namespace platform::ddraw
