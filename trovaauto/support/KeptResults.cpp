#include "KeptResults.h"

#include "HostThreadGil.h"

#include <basewrapper.h>
#include <bindingmanager.h>

#include <QObject>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// An object the host made and holds: Python neither owns it nor made it.
bool isHostObject(PyObject *object)
{
    auto *wrapper = reinterpret_cast<SbkObject *>(object);
    return Shiboken::Object::checkType(object) && !Shiboken::Object::hasOwnership(wrapper)
        && !Shiboken::Object::hasCppWrapper(wrapper);
}

// What host objects hold for scripts, by host address and name; only
// touched with the interpreter lock held.
using HeldArguments = std::map<std::pair<const void *, std::string>, std::vector<PyObject *>>;

HeldArguments &heldArguments()
{
    static HeldArguments held;
    return held;
}

const void *hostAddress(PyObject *object)
{
    return Shiboken::Object::cppPointer(reinterpret_cast<SbkObject *>(object), Py_TYPE(object));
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

void keepArgument(PyObject *self, const char *name, PyObject *argument)
{
    if (argument == Py_None)
        return;
    if (!isHostObject(self)) {
        Shiboken::Object::keepReference(reinterpret_cast<SbkObject *>(self), name, argument, true);
        return;
    }
    std::vector<PyObject *> &held = heldArguments()[{hostAddress(self), name}];
    if (std::find(held.begin(), held.end(), argument) != held.end())
        return;
    Py_INCREF(argument);
    held.push_back(argument);
}

void releaseArgument(PyObject *self, const char *name, PyObject *argument)
{
    if (argument == Py_None)
        return;
    if (!isHostObject(self)) {
        Shiboken::Object::removeReference(reinterpret_cast<SbkObject *>(self), name, argument);
        return;
    }
    const auto found = heldArguments().find({hostAddress(self), name});
    if (found == heldArguments().end())
        return;
    std::vector<PyObject *> &held = found->second;
    const auto at = std::find(held.begin(), held.end(), argument);
    if (at == held.end())
        return;
    held.erase(at);
    if (held.empty())
        heldArguments().erase(found);
    Py_DECREF(argument);
}

void releaseArgumentsNamed(PyObject *self, const char *name)
{
    if (!isHostObject(self)) {
        Shiboken::Object::keepReference(reinterpret_cast<SbkObject *>(self), name, Py_None, false);
        return;
    }
    const auto found = heldArguments().find({hostAddress(self), name});
    if (found == heldArguments().end())
        return;
    const std::vector<PyObject *> released = std::move(found->second);
    heldArguments().erase(found);
    // Releasing may run Python code that keeps or releases again.
    for (PyObject *object : released)
        Py_DECREF(object);
}

void releaseArgumentsOf(const void *hostObject)
{
    HeldArguments &all = heldArguments();
    std::vector<PyObject *> released;
    for (auto entry = all.lower_bound({hostObject, std::string()});
         entry != all.end() && entry->first.first == hostObject;) {
        released.insert(released.end(), entry->second.begin(), entry->second.end());
        entry = all.erase(entry);
    }
    // Releasing may run Python code that keeps or releases again.
    for (PyObject *object : released)
        Py_DECREF(object);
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
