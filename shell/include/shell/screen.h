// The screen the shell's window covers and its plug-in draws for.
#pragma once

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int ScreenBitsPerPixel = 16;
