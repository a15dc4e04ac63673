#pragma once

#include <sbkpython.h>

#include <cstddef>
#include <initializer_list>

// What keeps the memory of value records sound beyond what the generated code
// does: the post-generation step (trovaauto/postgen.py) calls these.
namespace TrovaBinding {

// The garbage-collector traversal of a value record that hands out views on
// its fields, in place of the generated one. The record's children are
// hidden from the collector: a view reached only through its record would
// otherwise be cleared ahead of it, and shiboken's clearing hands the view
// the ownership of the field, which it then deletes inside the living
// record. The record still reports its dict and the objects it keeps, so
// cycles through those are collected; its views are invalidated when it is
// destroyed, as before.
int traverseRecord(PyObject *self, visitproc visit, void *arg, PyTypeObject *recordType, std::size_t recordSize);

// Makes a newly built record (constructed or copied from Python) keep the
// Python objects that its interface-pointer fields point at, as assigning the
// field does; without it a copy, or a record built from a Python-made
// interface object, pointed at an object Python could free. The fields are
// read through recordType's own attributes, whatever a subclass defines.
void keepPointedObjects(PyObject *record, PyTypeObject *recordType, std::initializer_list<const char *> fields);

} // namespace TrovaBinding
