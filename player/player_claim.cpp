/*
 * Keeps the player's single owner in one atomic pointer, swapped by compare-exchange so that two
 * claims cannot both win.
 */
#include "player_claim.h"

#include <atomic>

namespace kavrin {

namespace {

std::atomic<const void*> holder{nullptr};
const char deviceToken = 0;

} // namespace

bool ClaimPlayer(const void* owner) {
    const void* expected = nullptr;
    // On failure expected holds the current owner, so a repeated claim by the holder still
    // succeeds.
    return holder.compare_exchange_strong(expected, owner) || expected == owner;
}

void ReleasePlayer(const void* owner) {
    const void* expected = owner;
    // Only the holder's release clears the pointer; anyone else's does nothing.
    holder.compare_exchange_strong(expected, nullptr);
}

bool PlayerHeldBy(const void* owner) {
    return holder.load() == owner;
}

const void* DevicePlayback() {
    // A private object's address differs from any other object's address a host passes as owner.
    return &deviceToken;
}

} // namespace kavrin
