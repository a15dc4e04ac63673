/*
 * Sets the Python errors that generated wrappers and creation slots end with. For wrong arguments
 * it words a repeated keyword itself; otherwise shiboken sets its error first, which is then taken
 * down, edited in text and type, and raised again. The remaining functions each set one fixed kind
 * of error, and the two creation slots also return null, which makes the instantiation fail.
 */
#include "BindingErrors.h"

#include "HostThreadGil.h"

#include <autodecref.h>
#include <basewrapper.h>

#include <cstring>

namespace {

constexpr char kInitSuffix[] = ".__init__";

// A keyword name as the generated code reports it for "given twice"; shiboken
// uses the texts "<" and ">" for the argument counts.
bool isKeywordName(PyObject *info)
{
    return info && PyUnicode_Check(info) && PyUnicode_IsIdentifier(info) == 1;
}

// "trovaauto.X.__init__" names the constructor of trovaauto.X.
PyObject *displayName(const char *functionName)
{
    const size_t length = std::strlen(functionName);
    const size_t suffixLength = sizeof(kInitSuffix) - 1;
    // The name must be longer than the suffix, so a bare ".__init__" stays whole. Of the 20
    // characters in "trovaauto.X.__init__", dropping the suffix's 9 leaves "trovaauto.X".
    if (length > suffixLength && std::strcmp(functionName + length - suffixLength, kInitSuffix) == 0)
        return PyUnicode_FromStringAndSize(functionName, Py_ssize_t(length - suffixLength));
    return PyUnicode_FromString(functionName);
}

// Raises the pending error again as a TypeError (keeping any other kind),
// with the constructor's internal name replaced by its type's name.
void renameAndRetype(const char *functionName, PyObject *name)
{
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (!type)
        return;
    // The fetched value may still be a bare text or null; normalizing makes it an exception whose
    // str() is the message.
    PyErr_NormalizeException(&type, &value, &traceback);
    Shiboken::AutoDecRef text(PyObject_Str(value));
    Shiboken::AutoDecRef internalName(PyUnicode_FromString(functionName));
    if (text.isNull() || internalName.isNull()) {
        // Restoring gives the three fetched references back and replaces the error that the failed
        // text conversion set.
        PyErr_Restore(type, value, traceback);
        return;
    }
    Shiboken::AutoDecRef renamed(PyUnicode_Replace(text, internalName, name, -1));
    PyObject *newType = PyErr_GivenExceptionMatches(type, PyExc_ValueError) ? PyExc_TypeError : type;
    // newType may be the borrowed type, so it is used before the fetched references are dropped. A
    // failed replacement falls back to the unedited text.
    PyErr_SetObject(newType, renamed.isNull() ? text.object() : renamed.object());
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}

} // namespace

namespace TrovaBinding {

void setErrorAboutWrongArguments(PyObject *args, const char *functionName, PyObject *info)
{
    Shiboken::AutoDecRef name(displayName(functionName));
    if (isKeywordName(info)) {
        PyErr_Format(PyExc_TypeError, "%U(): got multiple values for keyword argument '%U'.",
                     name.object(), info);
        return;
    }
    Shiboken::setErrorAboutWrongArguments(args, functionName, info);
    renameAndRetype(functionName, name);
}

void setPureVirtualError(const char *message)
{
    HostThreadGil gil;
    PyErr_SetString(PyExc_NotImplementedError, message);
}

PyObject *refuseNamespaceInstance(PyTypeObject *type, PyObject *, PyObject *)
{
    PyErr_Format(PyExc_TypeError, "%s is a namespace: it only groups types and cannot be instantiated", type->tp_name);
    return nullptr;
}

PyObject *refuseSharedPointerInstance(PyTypeObject *type, PyObject *, PyObject *)
{
    PyErr_Format(PyExc_TypeError,
                 "%s cannot be instantiated: it holds a shared pointer, and only the host makes shared pointers",
                 type->tp_name);
    return nullptr;
}

} // namespace TrovaBinding
