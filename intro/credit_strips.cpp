#include "credit_strips.h"

#include "shell/screen.h"
#include "show_state.h"

#include <iterator>

namespace {

constexpr int StripY = 231;
constexpr float StartSpeed = 6.0f;
constexpr float Braking = 0.033f;
constexpr float Acceleration = 0.05f;

// The strip of the current sequencer state; null in the scroller's.
CreditStrip* CurrentStrip() {
    const int index = sequencerState - FirstStripState;
    if (index < 0 || index >= static_cast<int>(std::size(creditStrips)))
        return nullptr;
    return &creditStrips[index];
}

// The state after the current strip's: the next strip's, or the scroller's after the last one.
int NextState() {
    const int lastStripState = FirstStripState + static_cast<int>(std::size(creditStrips)) - 1;
    return sequencerState == lastStripState ? ScrollerState : sequencerState + 1;
}

void EnterStrip(int state) {
    sequencerState = state;
    stripX = static_cast<float>(BackgroundWidth);
    stripSpeed = StartSpeed;
}

} // namespace

void StartCreditStrips() {
    EnterStrip(FirstStripState);
}

void DrawCreditStrip() {
    CreditStrip* strip = CurrentStrip();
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
        EnterStrip(NextState());
}
