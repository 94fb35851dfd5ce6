// The screen the intro draws for, and its background picture's size.
#pragma once

const int ScreenWidth = 640;
const int ScreenHeight = 480;
const int ScreenBitsPerPixel = 16;
const int BackgroundWidth = 640;
const int BackgroundHeight = 480;
