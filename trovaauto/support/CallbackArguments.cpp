#include "CallbackArguments.h"

#include <bindingmanager.h>
#include <unordered_map>
#include <vector>

namespace {

// Everything here runs with the interpreter lock held.

// The host objects' Python objects that callbacks keep, each with a
// reference.
std::unordered_map<SbkObject *, PyObject *> &retained()
{
    static std::unordered_map<SbkObject *, PyObject *> objects;
    return objects;
}

// The free Python holders of each holder type.
std::unordered_map<PyTypeObject *, std::vector<PyObject *>> &pool()
{
    static std::unordered_map<PyTypeObject *, std::vector<PyObject *>> holders;
    return holders;
}

bool isHostObject(PyObject *object)
{
    if (!object || !Shiboken::Object::checkType(object))
        return false;
    auto *wrapper = reinterpret_cast<SbkObject *>(object);
    return Shiboken::Object::isValid(wrapper, false) && !Shiboken::Object::hasOwnership(wrapper)
        && !Shiboken::Object::hasCppWrapper(wrapper);
}

void retain(PyObject *object)
{
    if (!isHostObject(object))
        return;
    // try_emplace: no node made for one kept already, as at most calls.
    if (retained().try_emplace(reinterpret_cast<SbkObject *>(object), object).second)
        Py_INCREF(object);
}

} // namespace

namespace TrovaBinding {

PyObject *retainedHostObject(PyObject *object)
{
    retain(object);
    return object;
}

PyObject *retainedHostObjects(PyObject *list)
{
    if (list && PyList_Check(list)) {
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i)
            retain(PyList_GET_ITEM(list, i));
    }
    return list;
}

void releaseRetainedHostObject(SbkObject *wrapper)
{
    const auto at = retained().find(wrapper);
    if (at == retained().end())
        return;
    PyObject *object = at->second;
    retained().erase(at);
    Py_DECREF(object);
}

PyObject *lendHolder(SbkObjectType *type, const void *value, void (*copy)(void *to, const void *from))
{
    auto *pythonType = reinterpret_cast<PyTypeObject *>(type);
    std::vector<PyObject *> &free = pool()[pythonType];
    PyObject *holder = nullptr;
    if (free.empty()) {
        holder = PyObject_CallObject(reinterpret_cast<PyObject *>(type), nullptr);
        if (!holder)
            return nullptr;
    } else {
        holder = free.back();
        free.pop_back();
    }
    auto *wrapper = reinterpret_cast<SbkObject *>(holder);
    void *lent = Shiboken::Object::cppPointer(wrapper, pythonType);
    // One whose holder a callback deleted (shiboken2.delete) is done with.
    if (!lent) {
        Py_DECREF(holder);
        return lendHolder(type, value, copy);
    }
    Shiboken::Object::setValidCpp(wrapper, true);
    copy(lent, value);
    return holder;
}

HolderLoanBase::HolderLoanBase(PyObject *arguments, Py_ssize_t index)
    : mPython(arguments ? PyTuple_GET_ITEM(arguments, index) : nullptr)
{
    Py_XINCREF(mPython);
}

void *HolderLoanBase::lent() const
{
    return mPython ? Shiboken::Object::cppPointer(reinterpret_cast<SbkObject *>(mPython), Py_TYPE(mPython))
                   : nullptr;
}

// A holder that the callback kept is refused from now on, as an argument of
// the call only; the pool hands it out again to a later call.
void HolderLoanBase::giveBack()
{
    if (!mPython)
        return;
    Shiboken::Object::setValidCpp(reinterpret_cast<SbkObject *>(mPython), false);
    pool()[Py_TYPE(mPython)].push_back(mPython);
    mPython = nullptr;
}

} // namespace TrovaBinding
