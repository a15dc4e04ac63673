#include "ObjectDeletion.h"

#include "WeakKeyTable.h"

#include <autodecref.h>
#include <basewrapper.h>

namespace {

struct ViewMark
{
};

TrovaBinding::WeakKeyTable<ViewMark> &views()
{
    static TrovaBinding::WeakKeyTable<ViewMark> table;
    return table;
}

// Bound to shiboken's own delete, which it calls for what it lets through.
PyObject *guardedDelete(PyObject *originalDelete, PyObject *object)
{
    if (Shiboken::Object::checkType(object)) {
        if (!Shiboken::Object::isValid(object))
            return nullptr;
        if (views().find(object)) {
            PyErr_Format(PyExc_TypeError,
                         "a %s read from a record's field is a view into the record, not an object of its own, "
                         "and cannot be deleted",
                         Py_TYPE(object)->tp_name);
            return nullptr;
        }
    }
    return PyObject_CallOneArg(originalDelete, object);
}

PyMethodDef guardedDeleteDefinition{
    "delete", guardedDelete, METH_O,
    "delete(object)\n\nDeletes the native object of a shiboken-based object. A view on a field of a "
    "trovaauto record and an object already deleted are refused."};

bool replaceDelete(PyObject *module, PyObject *guard)
{
    return PyObject_SetAttrString(module, "delete", guard) == 0;
}

} // namespace

namespace TrovaBinding {

bool registerView(PyObject *view)
{
    return views().entry(view) != nullptr;
}

void guardObjectDeletion()
{
    static bool guarded = false;
    if (guarded)
        return;
    Shiboken::AutoDecRef package(PyImport_ImportModule("shiboken2"));
    Shiboken::AutoDecRef extension(package.isNull() ? nullptr : PyImport_ImportModule("shiboken2.shiboken2"));
    Shiboken::AutoDecRef original(extension.isNull() ? nullptr : PyObject_GetAttrString(extension, "delete"));
    Shiboken::AutoDecRef moduleName(PyUnicode_FromString("shiboken2"));
    if (original.isNull() || moduleName.isNull())
        return;
    Shiboken::AutoDecRef guard(PyCFunction_NewEx(&guardedDeleteDefinition, original, moduleName));
    guarded = !guard.isNull() && replaceDelete(package, guard) && replaceDelete(extension, guard);
}

} // namespace TrovaBinding
