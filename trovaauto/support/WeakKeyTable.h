#pragma once

#include <sbkpython.h>

#include <unordered_map>

namespace TrovaBinding {

// Values kept for Python objects while the objects live: each key is watched
// through a weak reference whose callback drops its entry, so an address is
// never taken for an object that died and another that took its place. The
// keys are borrowed; the table is used with the interpreter lock held.
template <class Value>
class WeakKeyTable
{
public:
    // The value of a live object, made empty on first use; nullptr, with a
    // Python error, when the object cannot be referred to weakly.
    Value *entry(PyObject *object)
    {
        const auto found = mEntries.find(object);
        if (found != mEntries.end())
            return &found->second.value;
        if (!mForget && !makeForget())
            return nullptr;
        PyObject *weakref = PyWeakref_NewRef(object, mForget);
        if (!weakref)
            return nullptr;
        mObjectOfWeakref.emplace(weakref, object);
        return &mEntries.emplace(object, Entry{weakref, Value()}).first->second.value;
    }

    Value *find(PyObject *object)
    {
        if (mEntries.empty())
            return nullptr;
        const auto found = mEntries.find(object);
        return found == mEntries.end() ? nullptr : &found->second.value;
    }

private:
    struct Entry
    {
        PyObject *weakref;
        Value value;
    };

    bool makeForget()
    {
        static PyMethodDef definition{"forget", forget, METH_O, nullptr};
        PyObject *self = PyCapsule_New(this, nullptr, nullptr);
        if (!self)
            return false;
        mForget = PyCFunction_New(&definition, self);
        Py_DECREF(self);
        return mForget != nullptr;
    }

    // The weak reference's callback: its object is being destroyed.
    static PyObject *forget(PyObject *self, PyObject *weakref)
    {
        auto *table = static_cast<WeakKeyTable *>(PyCapsule_GetPointer(self, nullptr));
        const auto object = table->mObjectOfWeakref.find(weakref);
        if (object != table->mObjectOfWeakref.end()) {
            table->mEntries.erase(object->second);
            table->mObjectOfWeakref.erase(object);
            Py_DECREF(weakref);
        }
        Py_RETURN_NONE;
    }

    std::unordered_map<PyObject *, Entry> mEntries;
    std::unordered_map<PyObject *, PyObject *> mObjectOfWeakref;
    PyObject *mForget = nullptr;
};

} // namespace TrovaBinding
