// The registry of DirectDraw objects, and the reference counting every object shares.
#include "ddraw_object_registry.h"
#include "faults.h"

namespace platform::ddraw {

// Never destroyed: objects may be released while static objects are destroyed at exit.
ObjectRegistry& TheObjectRegistry() {
    static ObjectRegistry* registry = new ObjectRegistry;
    return *registry;
}

TrackedObject::TrackedObject(std::string label) : label(std::move(label)) {
    // Every object registers in the base constructor and stays listed until DestroyNow unregisters
    // it, or for good while keepShells is set.
    TheObjectRegistry().objects.push_back(this);
}

ULONG TrackedObject::AddRefObject() {
    if (!alive) {
        ++TheObjectRegistry().usesAfterRelease;
        // A refused AddRef returns 0 and leaves the count unchanged.
        return 0;
    }
    return ++references;
}

ULONG TrackedObject::ReleaseObject() {
    if (!alive) {
        ++TheObjectRegistry().doubleReleases;
        return 0;
    }
    const ULONG left = --references;
    if (left == 0)
        DestroyNow(); // may free this object
    // left was read before DestroyNow, so returning it touches no freed member.
    return left;
}

void TrackedObject::DestroyNow() {
    if (!alive)
        return;
    // alive drops before Destroy runs, so any path that reaches this object again during Destroy
    // finds it dead and returns above.
    alive = false;
    references = 0;
    ObjectRegistry& registry = TheObjectRegistry();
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
    // A null call name skips fault injection, leaving only the liveness check.
    if (call != nullptr && CallFails(call))
        return DDERR_GENERIC;
    return DD_OK;
}

HRESULT TrackedObject::DeadObjectCalled() {
    ++TheObjectRegistry().usesAfterRelease;
    return DDERR_INVALIDOBJECT;
}

HRESULT TrackedObject::NoOtherInterface(LPVOID* object) const {
    // The out pointer is cleared first, so it is null whatever is returned.
    if (object != nullptr)
        *object = nullptr;
    if (HRESULT refused = BeginCall(nullptr); FAILED(refused))
        return refused;
    return E_NOINTERFACE;
}

} // namespace platform::ddraw
