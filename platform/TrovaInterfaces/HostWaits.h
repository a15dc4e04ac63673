#pragma once

#include "TrovaInterfacesGlobal.h"

// A host thread that waits for another thread which may call a plug-in's
// Python methods (the simulation's thread, while it stops or pauses) must
// not hold the Python interpreter lock meanwhile, or neither goes on. The
// Python module installs the two functions that give the lock up, when the
// waiting thread holds it, and take it back.
namespace HostWaits {

// Gives the lock up when the calling thread holds it; what resume() takes.
using Release = void *(*)();
using Resume = void (*)(void *released);

// Replaces both (nullptr: the host holds no interpreter lock to give up).
TROVAINTERFACES_EXPORT void setHandlers(Release release, Resume resume);

// While it exists, the thread that made it holds no interpreter lock.
class TROVAINTERFACES_EXPORT Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    void *mReleased;
};

} // namespace HostWaits
