/*
 * Cuts a Python override off from objects lent for one call, replaces null unit pointers and
 * reports override failures to the host.
 */
#include "OverrideArguments.h"

#include <OverrideFailures.h>
#include <basewrapper.h>

namespace TrovaBinding {

// A count of 1 means that only the tuple holds the object. The pointer is borrowed, so the tuple
// must outlive this guard.
InvalidateAfterUse::InvalidateAfterUse(PyObject *arguments, Py_ssize_t index)
    : mArgument(PyTuple_GET_ITEM(arguments, index))
    , mMadeForTheCall(Py_REFCNT(mArgument) == 1)
{
}

InvalidateAfterUse::~InvalidateAfterUse()
{
    if (mMadeForTheCall)
        Shiboken::Object::invalidate(mArgument);
}

const UnitOfMeasure *unitOrDefault(const UnitOfMeasure *unit)
{
    // Static, so the returned address stays valid after the call.
    static const UnitOfMeasure fallback = UnitOfMeasure::Default;
    return unit ? unit : &fallback;
}

void noteOverrideFailure()
{
    OverrideFailures::note();
}

} // namespace TrovaBinding
