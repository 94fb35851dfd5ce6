// The registry of DirectDraw objects behind the reference checks of platform/testing.
#include "ddraw_tracked_object.h"
#include "faults.h"

#include "platform/testing/ddraw_checks.h"

#include <algorithm>
#include <vector>

namespace {

struct Registry {
    std::vector<platform::ddraw::TrackedObject*> objects; // alive, and destroyed shells if kept
    bool keepShells = false; // while tests check: released objects stay to be counted
    std::vector<std::string> destroyed;
    int doubleReleases = 0;
    int usesAfterRelease = 0;
};

// Never destroyed: objects may be released while static objects are destroyed at exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

namespace platform::ddraw {

TrackedObject::TrackedObject(std::string label) : label(std::move(label)) {
    TheRegistry().objects.push_back(this);
}

ULONG TrackedObject::AddRefObject() {
    if (!alive) {
        ++TheRegistry().usesAfterRelease;
        return 0;
    }
    return ++references;
}

ULONG TrackedObject::ReleaseObject() {
    if (!alive) {
        ++TheRegistry().doubleReleases;
        return 0;
    }
    const ULONG left = --references;
    if (left == 0)
        DestroyNow(); // may free this object
    return left;
}

void TrackedObject::DestroyNow() {
    if (!alive)
        return;
    alive = false;
    references = 0;
    Registry& registry = TheRegistry();
    if (registry.keepShells)
        registry.destroyed.push_back(label);
    Destroy();
    if (registry.keepShells)
        return;
    std::erase(registry.objects, this);
    delete this;
}

HRESULT TrackedObject::BeginCall(const char* call) const {
    if (!alive)
        return DeadObjectCalled();
    if (call != nullptr && CallFails(call))
        return DDERR_GENERIC;
    return DD_OK;
}

HRESULT TrackedObject::DeadObjectCalled() {
    ++TheRegistry().usesAfterRelease;
    return DDERR_INVALIDOBJECT;
}

HRESULT TrackedObject::NoOtherInterface(LPVOID* object) const {
    if (object != nullptr)
        *object = nullptr;
    if (HRESULT refused = BeginCall(nullptr); FAILED(refused))
        return refused;
    return E_NOINTERFACE;
}

} // namespace platform::ddraw

namespace platform::testing {

std::vector<std::string> LiveDirectDrawObjects() {
    std::vector<std::string> labels;
    for (auto* object : TheRegistry().objects)
        if (object->Alive())
            labels.push_back(object->Label());
    return labels;
}

std::vector<std::string> DestroyedDirectDrawObjects() {
    return TheRegistry().destroyed;
}

int DoubleReleases() {
    return TheRegistry().doubleReleases;
}

int UsesAfterRelease() {
    return TheRegistry().usesAfterRelease;
}

namespace {

void ForgetReleasedObjects(bool keepShellsFromNow) {
    Registry& registry = TheRegistry();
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
