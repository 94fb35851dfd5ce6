#include "intro/sine_scroller.h"

#include "intro/screen.h"

#include <cmath>

namespace {

// One float step below pi; it keeps the crest of the wave just below the full amplitude.
constexpr float WavePi = 3.1415925f;
constexpr int FirstGlyphCode = 32;

} // namespace

SineScroller::~SineScroller() {
    delete[] glyphX;
    delete[] glyphY;
    font.Release();
}

int SineScroller::LoadFont(IDirectDraw4* directDraw, LPCSTR name, int glyphWidth, int glyphHeight,
                           int columns, int rows) {
    this->glyphWidth = glyphWidth;
    this->glyphHeight = glyphHeight;
    font.LoadBitmap(directDraw, name, DDSCAPS_VIDEOMEMORY);

    delete[] glyphX;
    delete[] glyphY;
    glyphCount = columns > 0 && rows > 0 ? columns * rows : 0;
    glyphX = new int[glyphCount];
    glyphY = new int[glyphCount];
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int k = row * columns + column;
            glyphX[k] = 1 + column * (glyphWidth + 1);
            glyphY[k] = 1 + row * (glyphHeight + 1);
        }
    }
    scrollPos.x = static_cast<float>(ScreenWidth);
    return 1;
}

int SineScroller::LoadText(HINSTANCE instance) {
    LoadStringA(instance, 1, text, sizeof text);
    textLength = lstrlenA(text);
    lastPixel = textLength * glyphWidth - 1;
    return 1;
}

int SineScroller::SetWave(float frequency, int baseLine, float amplitude, int speed) {
    this->frequency = frequency;
    this->baseLine = baseLine;
    this->amplitude = amplitude;
    scrollSpeed = speed;
    return 1;
}

int SineScroller::Draw(SurfaceBase& display) {
    if (lastPixel + static_cast<double>(scrollPos.x) <= 0) {
        finished = 1;
        return 1;
    }
    for (int i = 0; i < textLength; ++i)
        DrawCharacter(display, i);
    scrollPos.x = static_cast<float>(static_cast<double>(scrollPos.x) - scrollSpeed);
    return 1;
}

void SineScroller::DrawCharacter(SurfaceBase& display, int index) {
    // Codes outside 32..127 have no glyph (bytes from 128 up are negative as signed 8-bit).
    int k = static_cast<signed char>(text[index]) - FirstGlyphCode;
    if (k < 0 || k >= glyphCount)
        return;
    // 2 pixels left of the position, as the scroller always drew: a new text starts at x 638.
    int px = static_cast<int>(glyphWidth * index + static_cast<double>(scrollPos.x) - 2.0);
    if (px < -glyphWidth || px >= ScreenWidth)
        return;
    // The 18th column and row of a cell are left out, keeping a gap between neighbours.
    font.Blit(display, px, WaveHeight(px), glyphWidth - 1, glyphHeight - 1, glyphX[k], glyphY[k]);
}

int SineScroller::WaveHeight(int screenX) const {
    double phase = static_cast<double>(screenX) / ScreenWidth * static_cast<double>(WavePi) * 2 *
                   static_cast<double>(frequency);
    return static_cast<int>(std::sin(phase) * static_cast<double>(amplitude) + baseLine);
}

void SineScroller::Restart() {
    finished = 0;
    scrollPos.x = static_cast<float>(ScreenWidth);
}
