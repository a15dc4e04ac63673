#include "RecordViews.h"

#include "WeakKeyTable.h"

#include <algorithm>

namespace {

// The record a view points into; borrowed, and compared only.
struct ViewOf
{
    PyObject *record = nullptr;
};

TrovaBinding::WeakKeyTable<ViewOf> &views()
{
    static TrovaBinding::WeakKeyTable<ViewOf> table;
    return table;
}

// The views each record handed out; borrowed: the record holds them.
TrovaBinding::WeakKeyTable<std::vector<PyObject *>> &viewsOfRecords()
{
    static TrovaBinding::WeakKeyTable<std::vector<PyObject *>> table;
    return table;
}

} // namespace

namespace TrovaBinding {

bool registerView(PyObject *record, PyObject *view)
{
    ViewOf *entry = views().entry(view);
    std::vector<PyObject *> *handedOut = entry ? viewsOfRecords().entry(record) : nullptr;
    if (!handedOut)
        return false;
    entry->record = record;
    handedOut->push_back(view);
    return true;
}

bool isView(PyObject *object)
{
    return views().find(object) != nullptr;
}

std::vector<PyObject *> viewsOf(PyObject *record)
{
    const std::vector<PyObject *> *handedOut = viewsOfRecords().find(record);
    std::vector<PyObject *> alive;
    if (!handedOut)
        return alive;
    // A view that died since, or an object that took its address, is no
    // view of this record any more.
    std::copy_if(handedOut->begin(), handedOut->end(), std::back_inserter(alive), [record](PyObject *view) {
        const ViewOf *entry = views().find(view);
        return entry && entry->record == record;
    });
    return alive;
}

} // namespace TrovaBinding
