#pragma once

#include <sbkpython.h>
#include <sbkconverter.h>

#include <QString>

// The QString conversions of the generated code, as the post-generation step
// (trovaauto/postgen.py) routes them: PySide2's own copy every text through
// a buffer on the heap.
namespace TrovaBinding {

// A new Python str with the text of value: the same str as PySide2's
// conversion makes (which goes through UTF-8 and turns a lone surrogate into
// "?"), made straight from the UTF-16 text where it holds no surrogate.
PyObject *stringToPython(const QString &value);

// Python to QString: a str of Latin-1 or of the Basic Multilingual Plane is
// copied straight into target; anything else goes through convert, the
// conversion that the generated code found for value. A str holding a NUL
// character or a lone surrogate, which PySide2's conversion would cut or
// change, is refused: target stays as it is and ValueError is pending.
void stringFromPython(PythonToCppFunc convert, PyObject *value, QString *target);

} // namespace TrovaBinding
