#pragma once

#include "InterfaceUnits.h"
#include "RoadGeometry.h"
#include "NetObjectLookup.h"

#include <QPolygonF>
#include <QVector>

namespace TROVA_NET {

class RoadNet;

// An interface object of the host API over a record that the network keeps
// by id (a bus line, a reduce-speed area …): it reads the record afresh on
// every call, so it answers what the network holds now, and changes it
// through the network's update functions, which refuse what the network
// cannot hold.
template<typename Interface>
class NetRecord : public Interface
{
public:
    NetRecord(qint64 id, NetObjectLookup &interfaces)
        : mId(id)
        , mInterfaces(interfaces)
    {
    }

protected:
    RoadNet &net() const { return mInterfaces.net(); }

    qint64 mId;
    NetObjectLookup &mInterfaces;
};

// The record, or an empty one for a record the network no longer holds (its
// object is retired, but a run or plug-in may still ask it).
template<typename Record>
const Record &recordOrEmpty(const Record *record)
{
    static const Record empty{};
    return record ? *record : empty;
}

// Hands a changed copy of the record to `update` (a RoadNet update
// function); false when there is no record or the network refuses the
// change, which leaves the record as it was.
template<typename Record, typename Edit, typename Update>
bool changeRecord(const Record *record, const Edit &edit, const Update &update)
{
    if (!record)
        return false;
    Record changed = *record;
    edit(changed);
    return update(std::move(changed)) != nullptr;
}

// The item of that id among items (a const one among const items); null
// for none.
template<typename Items>
auto itemWithId(Items &items, qint64 id) -> decltype(&items[0])
{
    for (auto &item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// The outline of a stretch of a road of that width along its center line,
// between two distances from its start.
inline QPolygonF stretchOutline(const QVector<QPointF> &centerLine, qreal from, qreal to, qreal width)
{
    return RoadGeometry::band(RoadGeometry::stretch(centerLine, from, to), width, width);
}

} // namespace TROVA_NET
