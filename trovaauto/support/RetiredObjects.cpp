#include "RetiredObjects.h"

#include "CallbackArguments.h"
#include "HostThreadGil.h"
#include "KeptResults.h"

#include <InterfaceObjectRetirement.h>
#include <basewrapper.h>
#include <bindingmanager.h>

namespace {

// A host thread (the simulation's) takes the lock for this; so must nothing
// that holds the lock wait for that thread.
void invalidateRetired(void *const *objects, std::size_t count)
{
    if (!Py_IsInitialized() || _Py_IsFinalizing())
        return;
    TrovaBinding::HostThreadGil gil;
    Shiboken::BindingManager &bindings = Shiboken::BindingManager::instance();
    for (std::size_t i = 0; i < count; ++i) {
        SbkObject *wrapper = bindings.retrieveWrapper(objects[i]);
        // Releasing the registration marks the object deleted; its
        // references and children stay until it goes, as for a deleted
        // object.
        if (wrapper && !Shiboken::Object::hasCppWrapper(wrapper) && !Shiboken::Object::hasOwnership(wrapper)) {
            bindings.releaseWrapper(wrapper);
            TrovaBinding::releaseRetainedHostObject(wrapper);
        }
        TrovaBinding::releaseArgumentsOf(objects[i]);
    }
}

// Stops listening as the interpreter exits; a retirement in progress on a
// host thread may need the lock to finish, so it is given up meanwhile.
PyObject *stopWatching(PyObject *, PyObject *)
{
    Py_BEGIN_ALLOW_THREADS InterfaceObjectRetirement::setListener(nullptr);
    Py_END_ALLOW_THREADS Py_RETURN_NONE;
}

PyMethodDef stopWatchingDefinition{"_stop_watching_retired_objects", stopWatching, METH_NOARGS, nullptr};

} // namespace

namespace TrovaBinding {

void watchRetiredObjects()
{
    static bool watching = false;
    if (watching)
        return;
    PyObject *atexit = PyImport_ImportModule("atexit");
    PyObject *stop = atexit ? PyCFunction_NewEx(&stopWatchingDefinition, nullptr, nullptr) : nullptr;
    PyObject *registered = stop ? PyObject_CallMethod(atexit, "register", "O", stop) : nullptr;
    Py_XDECREF(registered);
    Py_XDECREF(stop);
    Py_XDECREF(atexit);
    if (!registered)
        return;
    InterfaceObjectRetirement::setListener(invalidateRetired);
    watching = true;
}

} // namespace TrovaBinding
