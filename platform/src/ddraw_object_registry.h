// Every DirectDraw object alive, and what the reference checks of the test library count. A
// program never starts the checks: a released object is freed at once.
#pragma once

#include "ddraw_tracked_object.h"

#include <string>
#include <vector>

namespace platform::ddraw {

struct ObjectRegistry {
    std::vector<TrackedObject*> objects; // alive, and destroyed shells if kept
    bool keepShells = false;             // while tests check: released objects stay to be counted
    std::vector<std::string> destroyed;
    int doubleReleases = 0;
    int usesAfterRelease = 0;
};

ObjectRegistry& TheObjectRegistry();

} // namespace platform::ddraw
