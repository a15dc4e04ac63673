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

// Makes a record keep the Python objects that its interface pointers point
// at, as assigning a plain pointer field does: called for a newly built
// record (constructed or copied from Python) and after a list of interface
// objects or a nested record that points at some is assigned to a field;
// without it the record pointed at objects Python could free. A path names
// a field ("pLaneObject") or a way through nested records and lists of them
// ("turningFlows.turningBaseInfo.fromLink"); the objects found along the
// paths of one field are kept for the field (keepFieldObjects), replacing
// what it kept before. The first field is read through recordType's own
// attribute, whatever a subclass defines.
void keepPointedObjects(PyObject *record, PyTypeObject *recordType, std::initializer_list<const char *> paths);

} // namespace TrovaBinding
