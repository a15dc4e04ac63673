#include "OverrideArguments.h"

#include <basewrapper.h>

namespace TrovaBinding {

InvalidateAfterUse::InvalidateAfterUse(PyObject *arguments, Py_ssize_t index)
    : mArgument(PyTuple_GET_ITEM(arguments, index)), mMadeForTheCall(Py_REFCNT(mArgument) == 1)
{
}

InvalidateAfterUse::~InvalidateAfterUse()
{
    if (mMadeForTheCall)
        Shiboken::Object::invalidate(mArgument);
}

} // namespace TrovaBinding
