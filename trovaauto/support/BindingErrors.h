#pragma once

#include <sbkpython.h>

// The errors of the generated bindings, as the post-generation step
// (trovaauto/postgen.py) routes them: the generated code calls these in place
// of shiboken's own, whose behaviour differs from what the module promises.
namespace TrovaBinding {

// The wrong-arguments error of a method or constructor wrapper. Always a
// TypeError (shiboken raises ValueError when the arguments match a signature
// by annotation alone); constructors are named by their type ("trovaauto.X",
// not "trovaauto.X.__init__"); a keyword given twice reads
// "<name>(): got multiple values for keyword argument '<keyword>'.".
void setErrorAboutWrongArguments(PyObject *args, const char *functionName, PyObject *info);

// The error of a pure virtual that the Python object does not implement,
// raised from a host call on any thread. It takes the interpreter lock first;
// on a thread that Python does not know, the thread state that would carry
// the error ends with the call, so the error is printed instead (the way an
// exception raised in a Python override is reported).
void setPureVirtualError(const char *message);

// The creation slot of a namespace type: raises TypeError saying that the
// type only groups other types and has no instances.
PyObject *refuseNamespaceInstance(PyTypeObject *type, PyObject *args, PyObject *kwds);

} // namespace TrovaBinding
