// How the SDL2 backend scales the program's picture to its window, chosen with INTRO_SCALE:
// - integer (the default): the largest whole multiple that fits, black borders around it;
// - sharp: the largest whole multiple by nearest neighbour, then a smooth step to the largest
//   size that fits with the aspect kept;
// - nearest: straight to the largest size that fits by nearest neighbour (uneven pixels).
// A window smaller than the picture gets it shrunk to fit in every mode.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

enum class ScaleMode { Integer, Sharp, Nearest };

// The mode INTRO_SCALE names; an unknown name gives the default, with `warning` set.
ScaleMode ScaleModeFromEnvironment(std::string& warning);

// Where a width x height picture goes in an output of outputWidth x outputHeight.
SDL_Rect PictureRect(int outputWidth, int outputHeight, int width, int height, ScaleMode mode);

// Draws `picture` (width x height) on the renderer's whole output, black around it.
// `prescaled` holds the sharp mode's whole-multiple step between calls (null at first);
// the caller destroys it.
void DrawScaled(SDL_Renderer* renderer, SDL_Texture* picture, int width, int height, ScaleMode mode,
                SDL_Texture*& prescaled);

} // namespace platform
