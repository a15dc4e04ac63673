/*
 * Records which wrapped objects each field of a value record refers to, so that the record keeps
 * them alive and their deletion is noticed before the field is used. keepFieldObjects walks a
 * stored or read value, then replaces the field's entries in the table and the references shiboken
 * holds under the same field name. The two must change together, because the table's pointers are
 * borrowed from those references. The check functions only read the table and raise RuntimeError
 * at the first object whose native side is gone.
 */
#include "KeptObjects.h"

#include "ConversionChecks.h"
#include "RecordViews.h"
#include "WeakKeyTable.h"

#include <basewrapper.h>
#include <sbkconverter.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// What one record keeps, by field; borrowed, since the record holds them.
using Kept = std::vector<std::pair<std::string, PyObject *>>;

TrovaBinding::WeakKeyTable<Kept> &keptObjectsOfRecords()
{
    static TrovaBinding::WeakKeyTable<Kept> table;
    return table;
}

bool isField(const Kept::value_type &kept, const char *field)
{
    return kept.first == field;
}

// A wrapped object that a native value holds by pointer, not by copy.
bool isObjectWrapper(PyObject *object)
{
    return !Shiboken::Conversions::isPythonToCppValueConvertible(reinterpret_cast<SbkObjectType *>(Py_TYPE(object)),
                                                                 object);
}

// Collects what value refers to; value went through checkValue already.
void collect(PyObject *value, int depth, std::vector<PyObject *> &found)
{
    // The outermost value has depth 0 and the items of a list in it depth 1; a value at exactly
    // kMaxNesting is still looked at, one level deeper is not.
    if (depth > TrovaBinding::kMaxNesting)
        return;
    if (Shiboken::Object::checkType(value)) {
        if (isObjectWrapper(value))
            found.push_back(value);
        // What an inner record keeps must be kept by the outer one too: a list of two records that
        // keep one object each adds two entries to found.
        if (const Kept *kept = keptObjectsOfRecords().find(value)) {
            for (const auto &entry : *kept)
                found.push_back(entry.second);
        }
        return;
    }
    if (PyDict_Check(value)) {
        Py_ssize_t position = 0;
        PyObject *key = nullptr;
        PyObject *item = nullptr;
        while (PyDict_Next(value, &position, &key, &item)) {
            collect(key, depth + 1, found);
            collect(item, depth + 1, found);
        }
    } else if (PyList_Check(value) || PyTuple_Check(value)) {
        const Py_ssize_t size = PySequence_Fast_GET_SIZE(value);
        PyObject **items = PySequence_Fast_ITEMS(value);
        for (Py_ssize_t i = 0; i < size; ++i)
            collect(items[i], depth + 1, found);
    }
}

bool refuseIfDeleted(PyObject *record, const Kept::value_type &kept)
{
    // The false keeps isValid from raising its own error, so the message below can name the field.
    if (Shiboken::Object::isValid(kept.second, false))
        return true;
    PyErr_Format(PyExc_RuntimeError, "%s.%s refers to a deleted %s", Py_TYPE(record)->tp_name,
                 kept.first.c_str(), Py_TYPE(kept.second)->tp_name);
    return false;
}

void keep(PyObject *record, Kept &kept, const char *field, PyObject *object)
{
    Shiboken::Object::keepReference(reinterpret_cast<SbkObject *>(record), field, object, true);
    const auto same = [field, object](const Kept::value_type &entry) {
        return entry.second == object && isField(entry, field);
    };
    // A list that holds the same object twice gives the field one table entry, so the checks look
    // at it once.
    if (std::none_of(kept.begin(), kept.end(), same))
        kept.emplace_back(field, object);
}

} // namespace

namespace TrovaBinding {

bool keepFieldObjects(PyObject *record, const char *field, PyObject *value)
{
    std::vector<PyObject *> found;
    collect(value, 0, found);
    // With nothing to keep, find avoids making an entry for a record that has none; the null it
    // then gives counts as success, while a null from entry is a failure.
    Kept *kept = found.empty() ? keptObjectsOfRecords().find(record) : keptObjectsOfRecords().entry(record);
    if (!kept)
        return found.empty();
    // Held across the change: what the field kept before may be all that
    // holds them.
    for (PyObject *object : found)
        Py_INCREF(object);
    const auto ofField = [field](const Kept::value_type &entry) { return isField(entry, field); };
    // The borrowed pointers leave the table before the references behind them are dropped on the
    // next line.
    kept->erase(std::remove_if(kept->begin(), kept->end(), ofField), kept->end());
    // None clears all references under this field name. An object held only by the record goes
    // from count 1 to 2 above, back to 1 here, to 2 in keep and ends at 1.
    Shiboken::Object::keepReference(reinterpret_cast<SbkObject *>(record), field, Py_None);
    for (PyObject *object : found) {
        keep(record, *kept, field, object);
        Py_DECREF(object);
    }
    return true;
}

bool checkFieldObjects(PyObject *record, const char *field)
{
    const Kept *kept = keptObjectsOfRecords().find(record);
    return !kept || std::all_of(kept->begin(), kept->end(), [record, field](const auto &entry) {
        return !isField(entry, field) || refuseIfDeleted(record, entry);
    });
}

bool checkKeptObjects(PyObject *record)
{
    // What was assigned through a view of a nested record is kept by the view.
    const Kept *kept = keptObjectsOfRecords().find(record);
    // Each view is checked by this same function, so views handed out by views are covered as
    // well.
    const std::vector<PyObject *> views = viewsOf(record);
    return (!kept || std::all_of(kept->begin(), kept->end(),
                                 [record](const auto &entry) { return refuseIfDeleted(record, entry); }))
        && std::all_of(views.begin(), views.end(), checkKeptObjects);
}

} // namespace TrovaBinding
