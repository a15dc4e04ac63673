#pragma once

#include "NetRecord.h"

#include <IDispatchPoint.h>

namespace TROVA_NET {

struct RoadDispatchPoint;

// A dispatch point of the network as the host API's IDispatchPoint. Its
// intervals follow one another from the start of a run; a vehicle type code
// is a vehicle type's id, a composition id a vehicle composition's. What the
// network cannot hold is refused: an unknown composition or vehicle type, an
// interval of 0 s or less, a count, time or lane number below 0, a lane the
// point's road does not have, a mode other than 0 and 1. The network reads
// its dispatch points afresh for every run; the modified flag changes
// nothing. The vehicles it sent come from the run over the network.
class NetDispatchPoint : public NetRecord<IDispatchPoint>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString name() override;
    ISection *road() override;
    ILink *link() override;
    IConnector *connector() override;
    ILaneConnector *laneConnector() override;
    long addDispatchInterval(long vehiCompId, int interval, int vehiCount, bool bForce) override;
    bool updateDispatchInterval(long departureIntervald, int vehiCount, long vehiCompId) override;
    void removeDispatchIntervals() override;
    QList<Online::DispatchInterval> dispatchIntervals() override;
    long addDispatchTime(long vehiTypeCode, qreal time, int laneNumber) override;
    bool updateDispatchTime(long departureTimeId, qreal time, long vehiTypeCode, int laneNumber) override;
    bool removeDispatchTime(long departureTimeId) override;
    void removeDispatchTimes() override;
    QList<Online::DispatchTime> dispatchTimes() override;
    int dispatchMode() override;
    void setDispatchMode(int mode) override;
    // Those it sent that are still in the network; none without a run.
    QList<IVehicle *> lIVehiclesDispatched() override;
    QString tag() override;
    void setTag(QString tag) override;
    // The first two metres of its road.
    QPolygonF polygon() override;

private:
    const RoadDispatchPoint &point() const;
    // Hands the changed point to the network; the point as kept, or null.
    template<typename Edit>
    const RoadDispatchPoint *change(const Edit &edit);
    // Edits (list, the item's place in it) the interval or time of that id,
    // in the point's intervals or times; false without one, or when the
    // network refuses the change.
    template<typename Item, typename Edit>
    bool changeItem(QVector<Item> RoadDispatchPoint::*items, long id, const Edit &edit);
};

} // namespace TROVA_NET
