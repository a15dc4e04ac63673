#include "HelpTexts.h"

#include "SignatureSupport.h"

#include <autodecref.h>
#include <basewrapper.h>
#include <sbkpython.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The kinds of object whose help text is read through the "__doc__"
// attribute of their type: methods, constructors and the other slot methods,
// functions (and static methods), and classes (shiboken2's classes have a
// type of their own).
enum Kind { MethodDescriptor, WrapperDescriptor, Function, Class, BindingClass, KindCount };

std::vector<std::string> &moduleNames()
{
    static std::vector<std::string> names;
    return names;
}

// The "__doc__" descriptor that each kind had before, which answers for
// everything that is not of one of the modules.
PyObject *previousDescriptors[KindCount] = {};
int helpTextsInProgress = 0;

// The name of the class or module that object belongs to.
const char *ownerName(PyObject *object, Kind kind)
{
    PyObject *owner = nullptr;
    switch (kind) {
    case MethodDescriptor:
    case WrapperDescriptor:
        owner = reinterpret_cast<PyObject *>(PyDescr_TYPE(object));
        break;
    case Function:
        owner = PyCFunction_GET_SELF(object);
        break;
    case Class:
    case BindingClass:
    case KindCount:
        owner = object;
        break;
    }
    if (owner && PyType_Check(owner))
        return reinterpret_cast<PyTypeObject *>(owner)->tp_name;
    if (owner && PyModule_Check(owner)) {
        const char *name = PyModule_GetName(owner);
        if (!name)
            PyErr_Clear();
        return name;
    }
    return nullptr;
}

bool isOfTheModules(PyObject *object, Kind kind)
{
    const char *name = ownerName(object, kind);
    if (!name)
        return false;
    return std::any_of(moduleNames().begin(), moduleNames().end(), [name](const std::string &module) {
        return std::strncmp(name, module.c_str(), module.size()) == 0
            && (name[module.size()] == '\0' || name[module.size()] == '.');
    });
}

// shiboken2's own text for PySide2's objects, made from the signatures.
PyObject *signatureHelpText(PyObject *object)
{
    static PyObject *makeHelpText = nullptr;
    if (!makeHelpText) {
        Shiboken::AutoDecRef loader(PyImport_ImportModule("shibokensupport.signature.loader"));
        makeHelpText = loader.isNull() ? nullptr : PyObject_GetAttrString(loader, "make_helptext");
        if (!makeHelpText)
            return nullptr;
    }
    return PyObject_CallFunctionObjArgs(makeHelpText, object, nullptr);
}

// help() shows the signature of an object that has one (not overloaded)
// from its __signature__, above its text: the text leaves that line out.
PyObject *withoutSingleSignature(PyObject *object, PyObject *text)
{
    Shiboken::AutoDecRef signature(PyObject_GetAttrString(object, "__signature__"));
    if (signature.isNull() || signature == Py_None || PyList_Check(signature)) {
        PyErr_Clear();
        return text;
    }
    Shiboken::AutoDecRef owned(text);
    Shiboken::AutoDecRef lines(PyUnicode_Splitlines(text, 0));
    const Py_ssize_t count = lines.isNull() ? 0 : PyList_Size(lines);
    if (count <= 1) {
        PyErr_Clear();
        Py_RETURN_NONE;
    }
    Shiboken::AutoDecRef rest(PyList_GetSlice(lines, 1, count));
    Shiboken::AutoDecRef newline(PyUnicode_FromString("\n"));
    PyObject *joined = PyUnicode_Join(newline, rest);
    if (!joined)
        return nullptr;
    Shiboken::AutoDecRef stripped(joined);
    return PyObject_CallMethod(stripped, "strip", nullptr);
}

PyObject *helpText(PyObject *object, void *closure)
{
    const auto kind = static_cast<Kind>(reinterpret_cast<intptr_t>(closure));
    // make_helptext reads the object's own text: that one is the previous.
    if (helpTextsInProgress == 0 && isOfTheModules(object, kind)) {
        ++helpTextsInProgress;
        PyObject *text = signatureHelpText(object);
        if (text)
            text = withoutSingleSignature(object, text);
        --helpTextsInProgress;
        if (text)
            return text;
        PyErr_Clear();
    }
    PyObject *previous = previousDescriptors[kind];
    return Py_TYPE(previous)->tp_descr_get(previous, object, reinterpret_cast<PyObject *>(Py_TYPE(object)));
}

// Assigning a text (a class's) is the previous descriptor's business.
int setHelpText(PyObject *object, PyObject *value, void *closure)
{
    PyObject *previous = previousDescriptors[reinterpret_cast<intptr_t>(closure)];
    return Py_TYPE(previous)->tp_descr_set(previous, object, value);
}

PyGetSetDef helpTextGetters[KindCount] = {
    {"__doc__", helpText, setHelpText, nullptr, reinterpret_cast<void *>(intptr_t(MethodDescriptor))},
    {"__doc__", helpText, setHelpText, nullptr, reinterpret_cast<void *>(intptr_t(WrapperDescriptor))},
    {"__doc__", helpText, setHelpText, nullptr, reinterpret_cast<void *>(intptr_t(Function))},
    {"__doc__", helpText, setHelpText, nullptr, reinterpret_cast<void *>(intptr_t(Class))},
    {"__doc__", helpText, setHelpText, nullptr, reinterpret_cast<void *>(intptr_t(BindingClass))},
};

bool install(PyTypeObject *type, Kind kind)
{
    PyObject *previous = PyDict_GetItemString(type->tp_dict, "__doc__");
    if (!previous || !Py_TYPE(previous)->tp_descr_get || !Py_TYPE(previous)->tp_descr_set)
        return false;
    Shiboken::AutoDecRef getter(PyDescr_NewGetSet(type, &helpTextGetters[kind]));
    if (getter.isNull())
        return false;
    Py_INCREF(previous);
    previousDescriptors[kind] = previous;
    if (PyDict_SetItemString(type->tp_dict, "__doc__", getter) < 0)
        return false;
    PyType_Modified(type);
    return true;
}

} // namespace

namespace TrovaBinding {

void provideHelpTexts(const char *moduleName)
{
    static bool installed = install(&PyMethodDescr_Type, MethodDescriptor)
        && install(&PyWrapperDescr_Type, WrapperDescriptor) && install(&PyCFunction_Type, Function)
        && install(&PyType_Type, Class) && install(SbkObjectType_TypeF(), BindingClass);
    if (!installed) {
        PyErr_Clear();
        return;
    }
    moduleNames().emplace_back(moduleName);
    quietSignatureSupport();
}

} // namespace TrovaBinding
