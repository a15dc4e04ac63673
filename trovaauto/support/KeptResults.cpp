#include "KeptResults.h"

#include "HostThreadGil.h"

#include <basewrapper.h>
#include <bindingmanager.h>

#include <QObject>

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

void keepOverrideResult(const void *wrapper, const char *function, PyObject *result)
{
    SbkObject *owner = Shiboken::BindingManager::instance().retrieveWrapper(wrapper);
    if (owner && result != Py_None)
        Shiboken::Object::keepReference(owner, function, result, true);
}

void keepUntilDestroyed(QObject *owner, PyObject *object)
{
    if (!owner || object == Py_None)
        return;
    Py_INCREF(object);
    QObject::connect(owner, &QObject::destroyed, [object] {
        // Past the interpreter's end there is nothing left to release.
        if (!Py_IsInitialized() || _Py_IsFinalizing())
            return;
        const HostThreadGil gil;
        Py_DECREF(object);
    });
}

} // namespace TrovaBinding
