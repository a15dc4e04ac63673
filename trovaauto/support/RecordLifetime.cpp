/*
 * Adapts the garbage collector's walk over a record and fills the table of kept objects for fields
 * reached through dotted paths. The walk passes on what the base type's traversal reports, except
 * wrappers that point into the record's own memory. The path part reads each field through Python,
 * gathers the objects at the ends of the paths and hands them to keepFieldObjects, one call per
 * field.
 */
#include "RecordLifetime.h"

#include "KeptObjects.h"

#include <autodecref.h>
#include <basewrapper.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Carries the collector's own callback and argument through the single data pointer of a
// visitproc, with the record's memory as a half-open range.
struct ViewFilter
{
    visitproc visit;
    void *arg;
    const char *begin;
    const char *end;
};

// A view is a wrapper that owns nothing and points into the record.
bool isViewInto(PyObject *object, const ViewFilter &filter)
{
    if (!Shiboken::Object::checkType(object))
        return false;
    auto *wrapper = reinterpret_cast<SbkObject *>(object);
    if (Shiboken::Object::hasOwnership(wrapper) || Shiboken::Object::hasCppWrapper(wrapper))
        return false;
    const auto *address = static_cast<const char *>(Shiboken::Object::cppPointer(wrapper, Py_TYPE(object)));
    // For a 64-byte record at address 1000, 1000 to 1063 count as inside and 1064 does not. The
    // start is included because a view of the first field can share the record's address.
    return address >= filter.begin && address < filter.end;
}

int visitAllButViews(PyObject *object, void *data)
{
    const auto *filter = static_cast<ViewFilter *>(data);
    // Returning 0 lets the traversal go on. A reference that is not reported looks to the
    // collector like one from outside, so the view and what it reaches are not taken for garbage
    // while the record holds it.
    return isViewInto(object, *filter) ? 0 : filter->visit(object, filter->arg);
}

// Appends to found the objects at the end of path, read from value: each
// element of a list or tuple and each value of a dict is followed alike, and
// None ends a path without an object.
bool collectPointed(PyObject *value, const char *path, PyObject *found)
{
    if (value == Py_None)
        return true;
    if (PyList_Check(value) || PyTuple_Check(value) || PyDict_Check(value)) {
        Shiboken::AutoDecRef items(PyDict_Check(value) ? PyDict_Values(value) : PySequence_Fast(value, ""));
        if (items.isNull())
            return false;
        // The size is read again in each round, since reading attributes further down can run
        // Python code that changes the list.
        for (Py_ssize_t index = 0; index < PySequence_Fast_GET_SIZE(items.object()); ++index) {
            if (!collectPointed(PySequence_Fast_GET_ITEM(items.object(), index), path, found))
                return false;
        }
        return true;
    }
    // An empty path means value is the object sought; the list takes its own reference to it.
    if (!*path)
        return PyList_Append(found, value) == 0;
    const char *end = std::strchr(path, '.');
    const std::string field = end ? std::string(path, end) : std::string(path);
    Shiboken::AutoDecRef next(PyObject_GetAttrString(value, field.c_str()));
    return !next.isNull() && collectPointed(next, end ? end + 1 : "", found);
}

} // namespace

namespace TrovaBinding {

int traverseRecord(PyObject *self, visitproc visit, void *arg, PyTypeObject *recordType, std::size_t recordSize)
{
    const traverseproc baseTraverse = reinterpret_cast<PyTypeObject *>(SbkObject_TypeF())->tp_traverse;
    const auto *record = static_cast<const char *>(
        Shiboken::Object::cppPointer(reinterpret_cast<SbkObject *>(self), recordType));
    // Without a native object there is no memory a view could point into, so everything is
    // reported.
    if (!record)
        return baseTraverse(self, visit, arg);
    ViewFilter filter{visit, arg, record, record + recordSize};
    return baseTraverse(self, visitAllButViews, &filter);
}

void keepPointedObjects(PyObject *record, PyTypeObject *recordType, std::initializer_list<const char *> paths)
{
    // Paths that begin with the same field share one list: "a.b" and "a.c" both add to the list
    // for "a". Since keepFieldObjects replaces what a field kept, one call per path would leave
    // only the objects of the last.
    std::map<std::string, Shiboken::AutoDecRef> keptByField;
    for (const char *path : paths) {
        const char *end = std::strchr(path, '.');
        const std::string field = end ? std::string(path, end) : std::string(path);
        auto kept = keptByField.find(field);
        if (kept == keptByField.end())
            kept = keptByField.emplace(field, PyList_New(0)).first;
        // The getter comes from the record type's own dict and is called directly, so an attribute
        // of the same name on a subclass or instance is not read instead.
        PyObject *attribute = PyDict_GetItemString(recordType->tp_dict, field.c_str());
        Shiboken::AutoDecRef value(attribute ? Py_TYPE(attribute)->tp_descr_get(attribute, record, nullptr) : nullptr);
        // A path that fails does not stop the others; its error is cleared, and objects it had
        // already found stay in the list.
        if (kept->second.isNull() || value.isNull() || !collectPointed(value, end ? end + 1 : "", kept->second))
            PyErr_Clear();
    }
    for (auto &[field, objects] : keptByField) {
        // If all of a field's paths ended in None, the empty list makes the record let go of what
        // it kept for that field.
        if (objects.isNull() || !keepFieldObjects(record, field.c_str(), objects))
            PyErr_Clear();
    }
}

} // namespace TrovaBinding
