#include "ObjectDeletion.h"

#include "RecordViews.h"

#include <autodecref.h>
#include <basewrapper.h>
#include <pyside.h>
#include <sbkconverter.h>

#include <set>
#include <string>

namespace {

bool isApplication(PyObject *object)
{
    PyTypeObject *applicationType = Shiboken::Conversions::getPythonTypeObject("QCoreApplication*");
    return applicationType && PyObject_TypeCheck(object, applicationType);
}

// shiboken's delete destroys the application instead of the object when a
// flag of the object says it is the application; the flag is left
// uninitialised in every other object, so that happened at random (always
// under a sanitizer, which fills new memory). For any other object the
// application's destroyer is taken away during the call.
PyObject *deleteObject(PyObject *originalDelete, PyObject *object)
{
    if (isApplication(object))
        return PyObject_CallOneArg(originalDelete, object);
    setDestroyQApplication(nullptr);
    PyObject *result = PyObject_CallOneArg(originalDelete, object);
    setDestroyQApplication(PySide::destroyQCoreApplication);
    return result;
}

// The modules whose objects the guard knows (trovaauto, and binding modules
// built the same way).
std::set<std::string> &guardedModules()
{
    static std::set<std::string> modules;
    return modules;
}

bool isOfGuardedModule(PyObject *object)
{
    const std::string name = Py_TYPE(object)->tp_name;
    const std::string::size_type dot = name.find('.');
    return dot != std::string::npos && guardedModules().count(name.substr(0, dot));
}

// An object the host made and handed out (a network's link or lane …) is
// the host's: it keeps pointing at it and deletes it itself.
bool isHostOwned(PyObject *object)
{
    auto *wrapper = reinterpret_cast<SbkObject *>(object);
    return isOfGuardedModule(object) && !Shiboken::Object::wasCreatedByPython(wrapper)
           && !Shiboken::Object::hasOwnership(wrapper);
}

// Bound to shiboken's own delete, which it calls for what it lets through.
PyObject *guardedDelete(PyObject *originalDelete, PyObject *object)
{
    if (!Shiboken::Object::checkType(object))
        return PyObject_CallOneArg(originalDelete, object);
    if (!Shiboken::Object::isValid(object))
        return nullptr;
    if (TrovaBinding::isView(object)) {
        PyErr_Format(PyExc_TypeError,
                     "a %s read from a record's field is a view into the record, not an object of its own, "
                     "and cannot be deleted",
                     Py_TYPE(object)->tp_name);
        return nullptr;
    }
    if (isHostOwned(object)) {
        PyErr_Format(PyExc_TypeError, "a %s that the host handed out belongs to the host and cannot be deleted",
                     Py_TYPE(object)->tp_name);
        return nullptr;
    }
    return deleteObject(originalDelete, object);
}

PyMethodDef guardedDeleteDefinition{
    "delete", guardedDelete, METH_O,
    "delete(object)\n\nDeletes the native object of a shiboken-based object. A view on a field of a "
    "trovaauto record, an object the host handed out and an object already deleted are refused."};

bool replaceDelete(PyObject *module, PyObject *guard)
{
    return PyObject_SetAttrString(module, "delete", guard) == 0;
}

} // namespace

namespace TrovaBinding {

void guardObjectDeletion(const char *module)
{
    guardedModules().insert(module);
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
