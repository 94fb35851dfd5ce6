// The ball sprite's image type.
#pragma once

#include "display/image_surface.h"

class SpriteImage : public ImageSurface {
  public:
    ~SpriteImage() override = default;
};
