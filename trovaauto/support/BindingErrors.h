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
// on a host thread without a Python caller it is printed (HostThreadGil), the
// way an exception raised in a Python override is reported.
void setPureVirtualError(const char *message);

// The creation slot of a namespace type: raises TypeError saying that the
// type only groups other types and has no instances.
PyObject *refuseNamespaceInstance(PyTypeObject *type, PyObject *args, PyObject *kwds);

// The creation slot of a shared-pointer type: raises TypeError saying that
// its objects come from the host only.
PyObject *refuseSharedPointerInstance(PyTypeObject *type, PyObject *args, PyObject *kwds);

} // namespace TrovaBinding
