#include "StringConversion.h"

#include <QByteArray>

#include <algorithm>

namespace {

bool isSurrogate(char16_t unit)
{
    return QChar::isSurrogate(unit);
}

} // namespace

namespace TrovaBinding {

PyObject *stringToPython(const QString &value)
{
    const auto *begin = reinterpret_cast<const char16_t *>(value.utf16());
    const auto *end = begin + value.size();
    // Most texts are ASCII: one pass to tell, one to copy.
    if (std::all_of(begin, end, [](char16_t unit) { return unit < 0x80; })) {
        PyObject *text = PyUnicode_New(value.size(), 0x7f);
        if (text)
            std::copy(begin, end, PyUnicode_1BYTE_DATA(text));
        return text;
    }
    if (std::none_of(begin, end, isSurrogate))
        return PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, begin, value.size());
    // PySide2's own way, which turns a lone surrogate into "?".
    const QByteArray utf8 = value.toUtf8();
    return PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
}

void stringFromPython(PythonToCppFunc convert, PyObject *value, QString *target)
{
    // PySide2 takes the text up to its first NUL character; so does this.
    if (PyUnicode_CheckExact(value) && PyUnicode_KIND(value) == PyUnicode_1BYTE_KIND) {
        const Py_UCS1 *text = PyUnicode_1BYTE_DATA(value);
        const Py_UCS1 *end = std::find(text, text + PyUnicode_GET_LENGTH(value), 0);
        *target = QString::fromLatin1(reinterpret_cast<const char *>(text), int(end - text));
        return;
    }
    if (PyUnicode_CheckExact(value) && PyUnicode_KIND(value) == PyUnicode_2BYTE_KIND) {
        const Py_UCS2 *text = PyUnicode_2BYTE_DATA(value);
        const Py_UCS2 *end = std::find(text, text + PyUnicode_GET_LENGTH(value), 0);
        if (std::none_of(text, end, isSurrogate)) {
            *target = QString(reinterpret_cast<const QChar *>(text), int(end - text));
            return;
        }
    }
    convert(value, target);
}

} // namespace TrovaBinding
