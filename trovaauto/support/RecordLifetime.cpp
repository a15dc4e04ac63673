#include "RecordLifetime.h"

#include <autodecref.h>
#include <basewrapper.h>

namespace {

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
    return address >= filter.begin && address < filter.end;
}

int visitAllButViews(PyObject *object, void *data)
{
    const auto *filter = static_cast<ViewFilter *>(data);
    return isViewInto(object, *filter) ? 0 : filter->visit(object, filter->arg);
}

} // namespace

namespace TrovaBinding {

int traverseRecord(PyObject *self, visitproc visit, void *arg, PyTypeObject *recordType, std::size_t recordSize)
{
    const traverseproc baseTraverse = reinterpret_cast<PyTypeObject *>(SbkObject_TypeF())->tp_traverse;
    const auto *record = static_cast<const char *>(
        Shiboken::Object::cppPointer(reinterpret_cast<SbkObject *>(self), recordType));
    if (!record)
        return baseTraverse(self, visit, arg);
    ViewFilter filter{visit, arg, record, record + recordSize};
    return baseTraverse(self, visitAllButViews, &filter);
}

void keepPointedObjects(PyObject *record, PyTypeObject *recordType, std::initializer_list<const char *> fields)
{
    for (const char *field : fields) {
        PyObject *attribute = PyDict_GetItemString(recordType->tp_dict, field);
        Shiboken::AutoDecRef pointed(attribute ? Py_TYPE(attribute)->tp_descr_get(attribute, record, nullptr) : nullptr);
        if (pointed.isNull()) {
            PyErr_Clear();
            continue;
        }
        Shiboken::Object::keepReference(reinterpret_cast<SbkObject *>(record), field, pointed);
    }
}

} // namespace TrovaBinding
