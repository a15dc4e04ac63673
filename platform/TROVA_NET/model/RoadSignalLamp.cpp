/*
 * Works out where a lamp stands from the centre line of its lane or lane connector, and compares
 * lamps by value.
 */
#include "RoadSignalLamp.h"

#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"

namespace TROVA_NET {
namespace {

// 0 stands for no lane, so two lamps without one match here.
qint64 idOf(const RoadLane *lane)
{
    return lane ? lane->id() : 0;
}

qint64 idOf(const RoadLaneConnector *laneConnector)
{
    return laneConnector ? laneConnector->id() : 0;
}

} // namespace

RoadSignalLamp::RoadSignalLamp(qint64 id, RoadLane *lane, RoadLaneConnector *laneConnector, qreal distance)
    : mId(id)
    , mLane(lane)
    , mLaneConnector(laneConnector)
    , mDistance(distance)
{
}

QPointF RoadSignalLamp::position() const
{
    // The lane connector is used without a null check, so it must be set whenever the lane is not.
    return RoadGeometry::pointAt(mLane ? mLane->centerLine() : mLaneConnector->centerLine(), mDistance);
}

bool operator==(const RoadSignalLamp &a, const RoadSignalLamp &b)
{
    return a.id() == b.id() && a.name() == b.name() && a.distance() == b.distance()
        && idOf(a.lane()) == idOf(b.lane()) && idOf(a.laneConnector()) == idOf(b.laneConnector());
}

} // namespace TROVA_NET
