// The screen the intro draws for, and its background picture's size.
#pragma once

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int ScreenBitsPerPixel = 16;

// The background is as large as the screen; the credit strips start at its right edge.
constexpr int BackgroundWidth = 640;
constexpr int BackgroundHeight = 480;
