/*
 * Fetches the pointee anew for each assignment to choose the receiver.
 */
#include "SmartPointers.h"

#include <autodecref.h>

namespace TrovaBinding {

int setSmartPointerAttribute(PyObject *self, PyObject *name, PyObject *value, const char *getter)
{
    Shiboken::AutoDecRef pointee(PyObject_CallMethod(self, getter, nullptr));
    if (pointee.isNull())
        return -1;
    if (pointee.object() != Py_None && PyObject_HasAttr(pointee, name))
        return PyObject_SetAttr(pointee, name, value);
    // Also reached when looking up the attribute raised an error, which PyObject_HasAttr swallows.
    return PyObject_GenericSetAttr(self, name, value);
}

} // namespace TrovaBinding
