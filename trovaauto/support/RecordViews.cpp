#include "RecordViews.h"

#include "WeakKeyTable.h"

#include <basewrapper.h>

#include <algorithm>

namespace {

// The record a view points into; borrowed, and compared only.
struct ViewOf
{
    PyObject *record = nullptr;
};

TrovaBinding::WeakKeyTable<ViewOf> &views()
{
    static TrovaBinding::WeakKeyTable<ViewOf> table;
    return table;
}

// The views each record handed out; borrowed: the record holds them.
TrovaBinding::WeakKeyTable<std::vector<PyObject *>> &viewsOfRecords()
{
    static TrovaBinding::WeakKeyTable<std::vector<PyObject *>> table;
    return table;
}

// The constructors of the types views are made of, each as its type had it.
struct GuardedInit
{
    PyTypeObject *type;
    initproc original;
};

std::vector<GuardedInit> &guardedInits()
{
    static std::vector<GuardedInit> inits;
    return inits;
}

initproc originalInit(PyTypeObject *type)
{
    for (PyTypeObject *base = type; base; base = base->tp_base) {
        for (const GuardedInit &init : guardedInits()) {
            if (init.type == base)
                return init.original;
        }
    }
    return nullptr;
}

// Raises what using a dead wrapper raises, and says so.
bool refusesDead(PyObject *argument)
{
    return Shiboken::Object::checkType(argument) && !Shiboken::Object::isValid(argument);
}

int guardedInit(PyObject *self, PyObject *args, PyObject *kwds)
{
    for (Py_ssize_t i = 0; args && i < PyTuple_GET_SIZE(args); ++i) {
        if (refusesDead(PyTuple_GET_ITEM(args, i)))
            return -1;
    }
    PyObject *key = nullptr;
    PyObject *value = nullptr;
    for (Py_ssize_t position = 0; kwds && PyDict_Next(kwds, &position, &key, &value);) {
        if (refusesDead(value))
            return -1;
    }
    const initproc original = originalInit(Py_TYPE(self));
    return original ? original(self, args, kwds) : 0;
}

// One rule for every type a view is made of: its constructors refuse a
// wrapper whose object is gone, with the RuntimeError any other use gives.
// PySide2's QColor took a dead view through its QVariant overload, which
// copies from the wrapper unasked, and read freed memory.
void guardConstruction(PyTypeObject *type)
{
    if (type->tp_init == guardedInit)
        return;
    guardedInits().push_back({type, type->tp_init});
    type->tp_init = guardedInit;
    PyType_Modified(type);
}

} // namespace

namespace TrovaBinding {

bool registerView(PyObject *record, PyObject *view)
{
    guardConstruction(Py_TYPE(view));
    ViewOf *entry = views().entry(view);
    std::vector<PyObject *> *handedOut = entry ? viewsOfRecords().entry(record) : nullptr;
    if (!handedOut)
        return false;
    entry->record = record;
    handedOut->push_back(view);
    return true;
}

bool isView(PyObject *object)
{
    return views().find(object) != nullptr;
}

std::vector<PyObject *> viewsOf(PyObject *record)
{
    const std::vector<PyObject *> *handedOut = viewsOfRecords().find(record);
    std::vector<PyObject *> alive;
    if (!handedOut)
        return alive;
    // A view that died since, or an object that took its address, is no
    // view of this record any more.
    std::copy_if(handedOut->begin(), handedOut->end(), std::back_inserter(alive), [record](PyObject *view) {
        const ViewOf *entry = views().find(view);
        return entry && entry->record == record;
    });
    return alive;
}

} // namespace TrovaBinding
