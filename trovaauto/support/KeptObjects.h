#pragma once

#include <sbkpython.h>

// The objects that value records refer to: a record's field can hold a
// pointer to an interface object or a QObject (a pointer field, a variant, a
// list of either, a list of records that hold one), which the record does not
// own. The record keeps each such object alive while its field refers to it
// (RecordLifetime.h), and remembers which field that is; the post-generation
// step (trovaauto/postgen.py) puts the calls into the generated setters,
// getters and __copy__.
//
// A kept object can still lose its native object: the host or
// shiboken2.delete deletes it. The field then points at freed memory, so
// reading it, copying the record or handing the record to a function raises
// RuntimeError instead. The host's own objects are the host's to keep alive.
namespace TrovaBinding {

// Makes record keep, for field, every object that value (what was just
// stored in the field, or what was read from it) refers to: wrapped objects
// that are no values, and what records inside the value keep. Replaces what
// it kept for the field before. False, with a Python error, if the record
// cannot be watched.
bool keepFieldObjects(PyObject *record, const char *field, PyObject *value);

// Whether every object that record keeps for field still has its native
// object; otherwise RuntimeError.
bool checkFieldObjects(PyObject *record, const char *field);

// checkFieldObjects for every field of record and of the views it handed
// out (true for any object that keeps nothing).
bool checkKeptObjects(PyObject *record);

} // namespace TrovaBinding
