/*
 * Converts texts between QString and Python str, choosing the path by the characters they hold.
 * Towards Python, ASCII and other surrogate-free texts are built straight from the UTF-16 units,
 * and the rest go through UTF-8. Towards Qt, plain one- and two-byte strs are checked and copied
 * here, while four-byte strs and str subclasses are only checked here and then left to the
 * conversion the caller passed in.
 */
#include "StringConversion.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

bool isSurrogate(char16_t unit)
{
    return QChar::isSurrogate(unit);
}

// What in a text a QString would not keep as it is: PySide2's conversion
// cut it at a NUL character and turned a lone surrogate into another one.
template<typename Unit>
const char *unitFault(const Unit *begin, const Unit *end)
{
    for (const Unit *unit = begin; unit != end; ++unit) {
        if (*unit == 0)
            return "a NUL character";
        // A one-byte unit cannot reach 0xD800, so Latin-1 texts are tested for NUL only. In a str
        // a surrogate is a lone one, since a character above U+FFFF takes a single four-byte unit.
        if constexpr (sizeof(Unit) > 1) {
            if (*unit >= 0xD800 && *unit <= 0xDFFF)
                return "a lone surrogate";
        }
    }
    return nullptr;
}

const char *textFault(PyObject *value)
{
    switch (PyUnicode_KIND(value)) {
    case PyUnicode_1BYTE_KIND:
        return unitFault(PyUnicode_1BYTE_DATA(value), PyUnicode_1BYTE_DATA(value) + PyUnicode_GET_LENGTH(value));
    case PyUnicode_2BYTE_KIND:
        return unitFault(PyUnicode_2BYTE_DATA(value), PyUnicode_2BYTE_DATA(value) + PyUnicode_GET_LENGTH(value));
    default:
        return unitFault(PyUnicode_4BYTE_DATA(value), PyUnicode_4BYTE_DATA(value) + PyUnicode_GET_LENGTH(value));
    }
}

// Leaves target as it was, with ValueError pending.
void refuseText(PyObject *value, const char *fault)
{
    PyErr_Format(PyExc_ValueError, "a text with %s cannot be kept: %R", fault, value);
}

} // namespace

namespace TrovaBinding {

PyObject *stringToPython(const QString &value)
{
    const auto *begin = reinterpret_cast<const char16_t *>(value.utf16());
    const auto *end = begin + value.size();
    // Most texts are ASCII: one pass to tell, one to copy.
    if (std::all_of(begin, end, [](char16_t unit) { return unit < 0x80; })) {
        // The maximum of 0x7f makes a compact ASCII str with one byte a character, which the copy
        // then fills in place.
        PyObject *text = PyUnicode_New(value.size(), 0x7f);
        if (text)
            std::copy(begin, end, PyUnicode_1BYTE_DATA(text));
        return text;
    }
    // Without surrogates each unit is a whole character. A pair such as D83D DE00 would come out
    // as two characters instead of U+1F600.
    if (std::none_of(begin, end, isSurrogate))
        return PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, begin, value.size());
    // PySide2's own way, which turns a lone surrogate into "?".
    const QByteArray utf8 = value.toUtf8();
    return PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
}

void stringFromPython(PythonToCppFunc convert, PyObject *value, QString *target)
{
    if (PyUnicode_CheckExact(value) && PyUnicode_KIND(value) == PyUnicode_1BYTE_KIND) {
        const Py_UCS1 *text = PyUnicode_1BYTE_DATA(value);
        const Py_ssize_t length = PyUnicode_GET_LENGTH(value);
        if (std::memchr(text, 0, size_t(length))) {
            refuseText(value, "a NUL character");
            return;
        }
        *target = QString::fromLatin1(reinterpret_cast<const char *>(text), int(length));
        return;
    }
    if (PyUnicode_CheckExact(value) && PyUnicode_KIND(value) == PyUnicode_2BYTE_KIND) {
        const Py_UCS2 *text = PyUnicode_2BYTE_DATA(value);
        const Py_ssize_t length = PyUnicode_GET_LENGTH(value);
        if (const char *fault = unitFault(text, text + length)) {
            refuseText(value, fault);
            return;
        }
        *target = QString(reinterpret_cast<const QChar *>(text), int(length));
        return;
    }
    // Reached by four-byte strs, str subclasses and legacy strs, whose kind is known only after
    // PyUnicode_READY.
    if (PyUnicode_Check(value) && PyUnicode_READY(value) == 0) {
        if (const char *fault = textFault(value)) {
            refuseText(value, fault);
            return;
        }
    }
    convert(value, target);
}

} // namespace TrovaBinding
