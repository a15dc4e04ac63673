#include "PointResults.h"

#include <array>
#include <sbkconverter.h>

namespace {

// Everything here runs with the interpreter lock held.

// The points handed out last, each with a reference of the pool's. A loop
// that keeps the last one (p = vehicle.pos()) frees each one by the call
// after next.
std::array<PyObject *, 8> pool{};

// Whether nothing but the pool reaches the point.
bool isFree(PyObject *point)
{
    auto *wrapper = reinterpret_cast<SbkObject *>(point);
    return Py_REFCNT(point) == 1 && !wrapper->weakreflist
           && (!wrapper->ob_dict || PyDict_GET_SIZE(wrapper->ob_dict) == 0)
           && Shiboken::Object::isValid(wrapper, false);
}

} // namespace

namespace TrovaBinding {

PyObject *pointToPython(SbkObjectType *type, const QPointF &point)
{
    PyObject **empty = nullptr;
    for (PyObject *&held : pool) {
        if (!held) {
            empty = empty ? empty : &held;
            continue;
        }
        if (!isFree(held))
            continue;
        auto *value = static_cast<QPointF *>(
            Shiboken::Object::cppPointer(reinterpret_cast<SbkObject *>(held), reinterpret_cast<PyTypeObject *>(type)));
        if (!value)
            continue;
        *value = point;
        Py_INCREF(held);
        return held;
    }
    PyObject *made = Shiboken::Conversions::copyToPython(type, &point);
    if (!made)
        return nullptr;
    // The slot of the point handed out longest ago when none is empty.
    static size_t oldest = 0;
    PyObject *&slot = empty ? *empty : pool[oldest++ % pool.size()];
    Py_XDECREF(slot);
    Py_INCREF(made);
    slot = made;
    return made;
}

} // namespace TrovaBinding
