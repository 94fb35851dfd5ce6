// Reference counting shared by every DirectDraw object, with the bookkeeping the tests read:
// an object whose count reaches zero frees what it holds but its shell stays registered, so a
// later Release or call on it is counted rather than touching freed memory.
#pragma once

#include "platform/win32.h"

#include <string>

namespace platform::ddraw {

class TrackedObject {
  public:
    explicit TrackedObject(std::string label);
    virtual ~TrackedObject() = default;
    TrackedObject(const TrackedObject&) = delete;
    TrackedObject& operator=(const TrackedObject&) = delete;

    ULONG AddRefObject();
    // At zero the object is destroyed: Destroy frees what it holds.
    ULONG ReleaseObject();
    // Destroys the object whatever its count (a back buffer goes with its flipping chain).
    void DestroyNow();

    bool Alive() const { return alive; }
    ULONG References() const { return references; }
    const std::string& Label() const { return label; }

  protected:
    virtual void Destroy() = 0;
    // Where every method starts: a call on a destroyed object is counted and refused, and a test
    // may make the named call (if any) fail.
    HRESULT BeginCall(const char* call) const;
    // A call that reaches a destroyed object through another one is counted and refused.
    static HRESULT DeadObjectCalled();
    // QueryInterface of the objects that have no interface but their own.
    HRESULT NoOtherInterface(LPVOID* object) const;

  private:
    ULONG references = 1;
    bool alive = true;
    std::string label;
};

} // namespace platform::ddraw
