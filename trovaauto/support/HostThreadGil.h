#pragma once

#include <sbkpython.h>

namespace TrovaBinding {

// The interpreter lock for a call from the host into Python: what the Python
// overrides of host virtuals take in place of Shiboken::GilState (the
// post-generation step, trovaauto/postgen.py, puts it in).
//
// A host thread that Python does not know gets a Python thread state on its
// first call and keeps it for its whole life: making and dropping one per
// call cost some 350 times a call on a thread that keeps its state. When the
// thread ends, its state is handed to Python's main thread to delete, so a
// thread can end while another thread holds the lock. The lock itself is
// taken and given back per call, as before.
//
// Nothing above an outermost call on such a thread can take an error that
// the call leaves pending (a pure virtual without override, a warning turned
// into an error): it is printed when the lock is given back, as the error of
// an override that raised is, so that it does not stop the thread's later
// calls. On Python's own threads a pending error stays for the Python caller.
class HostThreadGil
{
public:
    HostThreadGil();
    ~HostThreadGil();

    HostThreadGil(const HostThreadGil &) = delete;
    HostThreadGil &operator=(const HostThreadGil &) = delete;

    // Gives the lock back before the end of the scope.
    void release();

private:
    PyGILState_STATE mState;
    bool mHeld = true;
};

// Has the host give the interpreter lock up while one of its threads waits
// for another that may call Python (HostWaits), and take it back after.
void releaseLockWhileHostWaits();

} // namespace TrovaBinding
