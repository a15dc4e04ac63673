/*
 * Presents a lane of the network model through the host's lane interface. Plain properties are
 * read from and written to mModel directly, and neighbouring objects are found in the model, then
 * turned into interface objects by mInterfaces. Restrictions are read from the lane, but adding,
 * changing or removing one goes through the network, with the two record helpers converting in
 * each direction.
 */
#include "NetLane.h"

#include "NetLists.h"
#include "NetObjectLookup.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <ILaneConnector.h>
#include <ILink.h>
#include <NetItemType.h>


namespace TROVA_NET {
namespace {

// The record's laneId is not carried over: the NetLane that is called decides the lane, whatever
// the record says.
RoadLaneLimitChange fromRecord(const _LaneLimitChange &record)
{
    RoadLaneLimitChange change;
    change.id = record.id;
    change.name = record.name;
    change.location = record.location;
    change.length = record.length;
    change.distToLeft = record.distToLeft;
    change.distToRight = record.distToRight;
    change.allowForcedChange = record.allowForcedChange;
    change.fullLane = record.fullLane;
    change.direction = record.direction;
    return change;
}

_LaneLimitChange toRecord(const RoadLaneLimitChange &change, qint64 laneId)
{
    _LaneLimitChange record;
    record.id = long(change.id);
    record.name = change.name;
    record.laneId = long(laneId);
    record.location = change.location;
    record.length = change.length;
    record.distToLeft = change.distToLeft;
    record.distToRight = change.distToRight;
    record.allowForcedChange = change.allowForcedChange;
    record.fullLane = change.fullLane;
    record.direction = change.direction;
    return record;
}

} // namespace

int NetLane::gtype()
{
    return NetItemType::GLaneType;
}

bool NetLane::isLane()
{
    return true;
}

ISection *NetLane::section()
{
    return mInterfaces.of(mModel.link());
}

ILaneObject *NetLane::fromLaneObject(long id)
{
    return mInterfaces.of(withIdOrFirst(mModel.fromLaneConnectors(), id));
}

ILaneObject *NetLane::toLaneObject(long id)
{
    return mInterfaces.of(withIdOrFirst(mModel.toLaneConnectors(), id));
}

ILane *NetLane::castToLane()
{
    return this;
}

ILaneConnector *NetLane::castToLaneConnector()
{
    return nullptr;
}

ILaneObject *NetLane::leftLaneObject()
{
    // A lane's number is its index in the link's list, counted from the right. For number 2 of
    // three lanes, index 3 is past the end, and value() gives null where at() would assert.
    const QVector<RoadLane *> lanes = mModel.link()->lanes();
    return mInterfaces.of(lanes.value(mModel.number() + 1));
}

ILaneObject *NetLane::rightLaneObject()
{
    // For the rightmost lane, number 0, the index is -1, which value() also answers with null.
    const QVector<RoadLane *> lanes = mModel.link()->lanes();
    return mInterfaces.of(lanes.value(mModel.number() - 1));
}

ILink *NetLane::link()
{
    return mInterfaces.of(mModel.link());
}

qreal NetLane::width(UnitOfMeasure unit)
{
    return InterfaceUnits::length(mModel.width(), unit);
}

int NetLane::number()
{
    return mModel.number();
}

QString NetLane::actionType()
{
    return mModel.actionType();
}

void NetLane::setLaneType(QString type)
{
    mModel.setActionType(type);
}

bool NetLane::emergencyLane()
{
    return mModel.isEmergencyLane();
}

void NetLane::setEmergencyLane(bool value)
{
    mModel.setEmergencyLane(value);
}

_LaneLimitChange NetLane::addLimitChange(const _LaneLimitChange &laneLimitChange)
{
    RoadLaneLimitChange change = fromRecord(laneLimitChange);
    // The caller's id is dropped before the network sees the change; the id to use afterwards is
    // the one in the returned record.
    change.id = 0;
    const RoadLaneLimitChange *added =
        isUsable(change) ? mInterfaces.net().addLaneLimitChange(mModel.id(), change) : nullptr;
    return added ? toRecord(*added, mModel.id()) : _LaneLimitChange();
}

bool NetLane::updateLimitChange(const _LaneLimitChange &laneLimitChange)
{
    const RoadLaneLimitChange change = fromRecord(laneLimitChange);
    // The lookup on this lane comes first, so an id belonging to another lane's restriction
    // returns false before the network is asked to change anything.
    return mModel.limitChange(change.id) && isUsable(change) && mInterfaces.net().updateLaneLimitChange(change);
}

bool NetLane::delLimitChange(long limitChangeID)
{
    // As in updateLimitChange(), only a restriction found on this lane is passed on for removal.
    return mModel.limitChange(limitChangeID) && mInterfaces.net().removeLaneLimitChange(limitChangeID);
}

QList<_LaneLimitChange> NetLane::limitChanges()
{
    QList<_LaneLimitChange> records;
    for (const RoadLaneLimitChange &change : mModel.limitChanges())
        records.append(toRecord(change, mModel.id()));
    return records;
}

QVector<QList<QPointF>> NetLane::getLimitChangeBreakPointVec()
{
    const QVector<QPointF> center = mModel.centerLine();
    QVector<QList<QPointF>> lines;
    for (const RoadLaneLimitChange &change : mModel.limitChanges()) {
        // A full-lane restriction ignores its location and length. Otherwise a location of 20 and
        // a length of 30 take the center line from 20 to 50. Lines come in the same order as the
        // records of limitChanges(), so the two lists can be matched by index.
        const QVector<QPointF> line =
            change.fullLane ? center : RoadGeometry::stretch(center, change.location, change.location + change.length);
        lines.append(InterfaceUnits::points(line, Metric));
    }
    return lines;
}

QList<ILaneConnector *> NetLane::fromLaneConnectors()
{
    return mInterfaces.ofEach<ILaneConnector>(mModel.fromLaneConnectors());
}

QList<ILaneConnector *> NetLane::toLaneConnectors()
{
    return mInterfaces.ofEach<ILaneConnector>(mModel.toLaneConnectors());
}

} // namespace TROVA_NET
