#pragma once

#include <sbkpython.h>

// What every Python value goes through before the generated code converts it
// (the post-generation step, trovaauto/postgen.py, puts the calls in): the
// conversions read wrapped objects without asking whether they still exist,
// and Qt's conversions of variants and JSON objects recurse once per level of
// nesting on the C stack.
namespace TrovaBinding {

// The deepest nesting of lists, tuples and dicts that a value may have.
constexpr int kMaxNesting = 1000;

// checkValue for what is not a float, an int, a text or None.
bool checkComposedValue(PyObject *value);

// Whether value may be converted; otherwise a Python error is set:
// RuntimeError for a wrapped object whose native object is gone (a view whose
// record was destroyed, a deleted object, one whose __init__ never ran) or a
// record that refers to a deleted object (see KeptObjects.h), anywhere in the
// value; TypeError for a list, tuple or dict that contains itself;
// RecursionError for a value nested deeper than kMaxNesting. Plain values,
// the most common, are passed without a call into the library.
inline bool checkValue(PyObject *value)
{
    return PyFloat_CheckExact(value) || PyLong_CheckExact(value) || PyUnicode_CheckExact(value) || value == Py_None
        || checkComposedValue(value);
}

// checkValue for each positional argument and each keyword argument's value;
// kwds may be null.
bool checkArguments(PyObject *args, PyObject *kwds);

// Whether value is a float that is NaN or infinite: no integer stands for it.
bool isNonFiniteFloat(PyObject *value);

} // namespace TrovaBinding
