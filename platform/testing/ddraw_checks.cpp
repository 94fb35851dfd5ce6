// The reference checks over the registry of DirectDraw objects.
#include "platform/testing/ddraw_checks.h"

#include "ddraw_object_registry.h"

#include <algorithm>

using platform::ddraw::ObjectRegistry;
using platform::ddraw::TheObjectRegistry;

namespace platform::testing {

// Objects no longer alive may still be in the registry as shells; they are skipped.
std::vector<std::string> LiveDirectDrawObjects() {
    std::vector<std::string> labels;
    for (auto* object : TheObjectRegistry().objects)
        if (object->Alive())
            labels.push_back(object->Label());
    return labels;
}

std::vector<std::string> DestroyedDirectDrawObjects() {
    return TheObjectRegistry().destroyed;
}

int DoubleReleases() {
    return TheObjectRegistry().doubleReleases;
}

int UsesAfterRelease() {
    return TheObjectRegistry().usesAfterRelease;
}

namespace {

// Shared by reset and end. The two differ only in whether released objects are kept as shells from
// now on.
void ForgetReleasedObjects(bool keepShellsFromNow) {
    ObjectRegistry& registry = TheObjectRegistry();
    // Live objects move to the front in their original order; `dead` marks the first released one.
    auto dead = std::stable_partition(registry.objects.begin(), registry.objects.end(),
                                      [](auto* object) { return object->Alive(); });
    for (auto it = dead; it != registry.objects.end(); ++it)
        delete *it;
    registry.objects.erase(dead, registry.objects.end());
    registry.keepShells = keepShellsFromNow;
    registry.destroyed.clear();
    registry.doubleReleases = 0;
    registry.usesAfterRelease = 0;
}

} // namespace

void ResetDirectDrawChecks() {
    ForgetReleasedObjects(true);
}

void EndDirectDrawChecks() {
    ForgetReleasedObjects(false);
}

} // namespace platform::testing
