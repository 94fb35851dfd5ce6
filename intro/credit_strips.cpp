#include "intro/credit_strips.h"

#include "intro/intro_objects.h"
#include "intro/screen.h"

namespace {

constexpr int StripY = 231;
constexpr float StartSpeed = 6.0f;
constexpr float Braking = 0.033f;
constexpr float Acceleration = 0.05f;

struct CreditStrip {
    int state;
    ImageSurface& image;
    int nextState;
};

const CreditStrip creditStrips[] = {
    {6, creditStrip106, 7},
    {7, creditStrip103, 8},
    {8, creditStrip104, 9},
    {9, creditStrip105, ScrollerState},
};

const CreditStrip* CurrentStrip() {
    for (const CreditStrip& strip : creditStrips)
        if (strip.state == sequencerState)
            return &strip;
    return nullptr;
}

void EnterStrip(int state) {
    sequencerState = state;
    stripX = static_cast<float>(BackgroundWidth);
    stripSpeed = StartSpeed;
}

} // namespace

void StartCreditStrips() { EnterStrip(FirstStripState); }

void DrawCreditStrip() {
    const CreditStrip* strip = CurrentStrip();
    if (strip == nullptr)
        return;
    int width = strip->image.width;
    strip->image.Blit(introDisplay, static_cast<int>(stripX), StripY, width, StripHeight, 0, 0);

    // The centre test uses the position before this frame's move.
    double x = stripX;
    if (ScreenWidth / 2 < x + width / 2)
        stripSpeed = static_cast<float>(static_cast<double>(stripSpeed) - Braking);
    else
        stripSpeed = static_cast<float>(static_cast<double>(stripSpeed) + Acceleration);
    stripX = static_cast<float>(x - static_cast<double>(stripSpeed));

    if (stripX < -width)
        EnterStrip(strip->nextState);
}
