#pragma once

#include <sbkpython.h>

#include <algorithm>
#include <cstddef>

// The shortest ways through what every call of a generated wrapper does, as
// the post-generation step (trovaauto/postgen.py) puts them in: a call of a
// host object's method cost several times a call of a builtin function.
namespace TrovaBinding {

// The positional arguments of a method whose argument count was tested
// already (at most N): what PyArg_ParseTuple with a format of N optional
// objects gives, borrowed, without reading a format on every call.
template <std::size_t N>
inline void takePositionalArguments(PyObject *args, PyObject *(&pyArgs)[N])
{
    const Py_ssize_t count = std::min<Py_ssize_t>(PyTuple_GET_SIZE(args), Py_ssize_t(N));
    for (Py_ssize_t i = 0; i < count; ++i)
        pyArgs[i] = PyTuple_GET_ITEM(args, i);
}

// A number as shiboken's primitive converter of Number makes it.
template <typename Number>
PyObject *numberToPython(Number value);

template <>
inline PyObject *numberToPython<bool>(bool value)
{
    return PyBool_FromLong(value);
}

template <>
inline PyObject *numberToPython<int>(int value)
{
    return PyLong_FromLong(value);
}

template <>
inline PyObject *numberToPython<long>(long value)
{
    return PyLong_FromLong(value);
}

template <>
inline PyObject *numberToPython<long long>(long long value)
{
    return PyLong_FromLongLong(value);
}

template <>
inline PyObject *numberToPython<double>(double value)
{
    return PyFloat_FromDouble(value);
}

} // namespace TrovaBinding
