/*
 * Tests a sequence item by item through Python's sequence protocol and stops at the first that
 * does not fit; an empty sequence passes.
 */
#include "Containers.h"

#include <autodecref.h>

namespace TrovaBinding {

bool checkSequenceTypes(PyTypeObject *type, PyObject *pyIn)
{
    if (!PySequence_Check(pyIn))
        return false;
    const Py_ssize_t size = PySequence_Size(pyIn);
    if (size < 0) {
        // A failed length counts as a mismatch, so its error must not stay pending.
        PyErr_Clear();
        return false;
    }
    for (Py_ssize_t index = 0; index < size; ++index) {
        Shiboken::AutoDecRef item(PySequence_GetItem(pyIn, index));
        if (item.isNull()) {
            PyErr_Clear();
            return false;
        }
        if (!PyObject_TypeCheck(item.object(), type))
            return false;
    }
    return true;
}

} // namespace TrovaBinding
