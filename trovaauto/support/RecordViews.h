#pragma once

#include <sbkpython.h>

#include <cstddef>

namespace TrovaBinding {

// The garbage-collector traversal of a value record that hands out views on
// its fields (the post-generation step puts it in place of the generated
// one). The record's children are hidden from the collector: a view reached
// only through its record would otherwise be cleared ahead of it, and
// shiboken's clearing hands the view the ownership of the field, which it
// then deletes inside the living record. The record still reports its dict
// and the objects it keeps, so cycles through those are collected; its views
// are invalidated when it is destroyed, as before.
int traverseRecord(PyObject *self, visitproc visit, void *arg, PyTypeObject *recordType, std::size_t recordSize);

} // namespace TrovaBinding
