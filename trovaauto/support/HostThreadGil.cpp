#include "HostThreadGil.h"

#include <HostWaits.h>

namespace {

// Runs on Python's main thread, holding the lock, for a thread that ended.
int deleteThreadState(void *state)
{
    auto *threadState = static_cast<PyThreadState *>(state);
    PyThreadState_Clear(threadState);
    PyThreadState_Delete(threadState);
    return 0;
}

// The Python thread state that a host thread keeps, made on its first call.
class KeptThreadState
{
public:
    KeptThreadState() = default;
    KeptThreadState(const KeptThreadState &) = delete;
    KeptThreadState &operator=(const KeptThreadState &) = delete;

    // Taking the lock here could wait for ever on a thread that ends while
    // another one holds it, so the main thread deletes the state. An
    // interpreter that is ending deletes every thread state itself; a full
    // queue of pending calls leaves this one behind.
    ~KeptThreadState()
    {
        if (mState && Py_IsInitialized() && !_Py_IsFinalizing())
            Py_AddPendingCall(deleteThreadState, mState);
    }

    // For a thread without a Python thread state: makes one, whose use by
    // this object holds it until the thread ends.
    void adopt()
    {
        PyGILState_Ensure();
        mState = PyThreadState_Get();
        PyEval_SaveThread();
    }

    bool isCurrent() const { return mState && mState == PyGILState_GetThisThreadState(); }

private:
    PyThreadState *mState = nullptr;
};

thread_local KeptThreadState keptThreadState;

} // namespace

namespace TrovaBinding {

HostThreadGil::HostThreadGil()
{
    if (!PyGILState_GetThisThreadState())
        keptThreadState.adopt();
    mState = PyGILState_Ensure();
}

HostThreadGil::~HostThreadGil()
{
    release();
}

void HostThreadGil::release()
{
    if (!mHeld)
        return;
    mHeld = false;
    if (mState == PyGILState_UNLOCKED && PyErr_Occurred() && keptThreadState.isCurrent())
        PyErr_Print();
    PyGILState_Release(mState);
}

namespace {

void *releaseIfHeld()
{
    return Py_IsInitialized() && PyGILState_Check() ? PyEval_SaveThread() : nullptr;
}

void resumeReleased(void *released)
{
    PyEval_RestoreThread(static_cast<PyThreadState *>(released));
}

} // namespace

void releaseLockWhileHostWaits()
{
    HostWaits::setHandlers(releaseIfHeld, resumeReleased);
}

} // namespace TrovaBinding
