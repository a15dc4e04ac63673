#include "KeptResults.h"

#include <basewrapper.h>

#include <cstdio>

namespace {

// An object the host made and holds: Python neither owns it nor made it.
bool isHostObject(PyObject *object)
{
    auto *wrapper = reinterpret_cast<SbkObject *>(object);
    return Shiboken::Object::checkType(object) && !Shiboken::Object::hasOwnership(wrapper)
        && !Shiboken::Object::hasCppWrapper(wrapper);
}

} // namespace

namespace TrovaBinding {

void keepResult(PyObject *self, PyObject *result)
{
    if (!isHostObject(result) || !isHostObject(self)) {
        Shiboken::Object::setParent(self, result);
        return;
    }
    // One key per object, so that keeping one more is a lookup, not a walk
    // through all the objects kept so far.
    char key[40];
    std::snprintf(key, sizeof key, "result:%p", static_cast<void *>(result));
    Shiboken::Object::keepReference(reinterpret_cast<SbkObject *>(self), key, result, false);
}

} // namespace TrovaBinding
