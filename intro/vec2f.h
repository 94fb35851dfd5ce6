// A point or offset on the screen in pixels.
#pragma once

class Vec2f {
  public:
    virtual ~Vec2f() = default;

    float x = 0.0f;
    float y = 0.0f;
};
