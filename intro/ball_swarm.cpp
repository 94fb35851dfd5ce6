#include "intro/ball_swarm.h"

#include "intro/intro_objects.h"

#include <cmath>

namespace {

constexpr int BallCount = 54;
constexpr float SwarmTimeStep = 0.2f;

// The centre of the swarm's paths is a fixed point, not taken from the screen size.
int BallX(int i, double t, int width) {
    return static_cast<int>(std::sin((i + t) * 0.14235) * 180.0 + 320.0 - width / 2);
}

int BallY(int i, double t, int height) {
    return static_cast<int>(std::sin((i + t) * 0.0349) * 150.0 + 240.0 - height / 2);
}

} // namespace

void DrawBallSwarm() {
    int width = ball.width;
    int height = ball.height;
    double t = swarmTime;
    // Ball k takes phase 2k: the even phases spread the 54 balls twice as far along their paths.
    for (int i = 0; i < 2 * BallCount; i += 2)
        ball.Blit(introDisplay, BallX(i, t, width), BallY(i, t, height), width, height, 0, 0);
    swarmTime = static_cast<float>(t + static_cast<double>(SwarmTimeStep));
}
