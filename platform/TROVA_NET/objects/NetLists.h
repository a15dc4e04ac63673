#pragma once

#include <QList>
#include <QVector>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace TROVA_NET {

// Inside the interface objects: picking and converting model objects.

// The object of that id among objects, or the first of them for id 0; null
// when there is none.
template <typename Model>
Model *withIdOrFirst(const QVector<Model *> &objects, long id)
{
    if (id == 0)
        return objects.isEmpty() ? nullptr : objects.first();
    const auto found = std::find_if(objects.begin(), objects.end(), [id](const Model *o) { return o->id() == id; });
    return found == objects.end() ? nullptr : *found;
}

// The objects that find gives for the records' ids, in the records' order.
template<typename Interface, typename Record, typename Find>
QList<Interface *> objectsOf(const QVector<Record> &records, Find find)
{
    QList<Interface *> objects;
    objects.reserve(records.size());
    for (const Record &record : records)
        objects.append(find(record.id));
    return objects;
}

// The object kept for that id in `made`, made from (id, owner) the first
// time; null when the owner holds no such record (`held` false).
template<typename Net, typename Owner>
Net *madeForId(std::map<qint64, std::unique_ptr<Net>> &made, qint64 id, bool held, Owner &owner)
{
    if (!held)
        return nullptr;
    std::unique_ptr<Net> &object = made[id];
    if (!object)
        object = std::make_unique<Net>(id, owner);
    return object.get();
}

// Adds the addresses of the objects made (a map of owning pointers), as
// their interface's, to `addresses`.
template<typename Interface, typename Made>
void addAddresses(std::vector<void *> &addresses, const Made &made)
{
    for (const auto &entry : made)
        addresses.push_back(static_cast<Interface *>(entry.second.get()));
}

} // namespace TROVA_NET
