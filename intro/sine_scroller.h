// One line of text moving right to left across the screen, its characters riding a standing
// sine wave. Glyphs come from a font atlas: cells of glyphWidth x glyphHeight separated by 1-pixel
// lines, the first at (1, 1); glyph k stands for character code 32 + k.
#pragma once

#include "display/image_surface.h"
#include "platform/win32.h"
#include "vec2f.h"

class SineScroller {
  public:
    virtual ~SineScroller();

    int LoadFont(IDirectDraw4* directDraw, LPCSTR name, int glyphWidth, int glyphHeight,
                 int columns, int rows);
    int LoadText(HINSTANCE instance);
    int SetWave(float frequency, int baseLine, float amplitude, int speed);
    int Draw(SurfaceBase& display);
    int IsFinished() const { return finished; }
    void Restart();

    ImageSurface font;
    Vec2f scrollPos;
    char text[512] = {};
    int textLength = 0;
    int lastPixel = 0;
    int glyphWidth = 0;
    int glyphHeight = 0;
    int* glyphX = nullptr;
    int* glyphY = nullptr;
    float frequency = 0.0f;
    int baseLine = 0;
    float amplitude = 0.0f;
    int scrollSpeed = 0;
    int finished = 0;

  private:
    void DrawCharacter(SurfaceBase& display, int index);
    int WaveHeight(int screenX) const;

    int glyphCount = 0; // entries in glyphX and glyphY
};
