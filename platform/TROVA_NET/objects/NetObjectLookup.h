#pragma once

#include "GuardedPointer.h"
#include "TrovaNetGlobal.h"

#include <QList>
#include <QVector>
#include <QtGlobal>

#include <utility>

class IBusStation;
class IBusStationLine;
class IConnector;
class ILane;
class ILaneConnector;
class ILink;
class IReduceSpeedInterval;
class IReduceSpeedVehiType;
class IRouting;

namespace TROVA_NET {

class NetControlObjects;
class NetDispatchRun;
class RoadConnector;
class RoadLane;
class RoadLaneConnector;
class RoadLink;
class RoadNet;

// What the network's interface objects ask of the one that keeps them all
// (RoadNetInterfaces): the network, the objects of other model objects and
// records, and the run that tells dispatch points their vehicles. The
// objects hold this, not the keeper, which makes and owns them.
class TROVA_NET_EXPORT NetObjectLookup
{
public:
    NetObjectLookup(const NetObjectLookup &) = delete;
    NetObjectLookup &operator=(const NetObjectLookup &) = delete;

    RoadNet &net() const { return mNet; }

    // The interface object of a model object; null for null.
    virtual ILink *of(RoadLink *link) = 0;
    virtual IConnector *of(RoadConnector *connector) = 0;
    virtual ILane *of(RoadLane *lane) = 0;
    virtual ILaneConnector *of(RoadLaneConnector *laneConnector) = 0;
    // The interface objects of model objects, in their order.
    template<typename Interface, typename Model>
    QList<Interface *> ofEach(const QVector<Model *> &objects)
    {
        QList<Interface *> result;
        result.reserve(objects.size());
        for (Model *object : objects)
            result.append(of(object));
        return result;
    }

    // Null when there is no such object.
    virtual ILink *link(qint64 id) = 0;
    virtual IConnector *connector(qint64 id) = 0;
    virtual ILane *lane(qint64 id) = 0;
    virtual ILaneConnector *laneConnector(qint64 id) = 0;
    virtual IRouting *routing(qint64 id) = 0;
    virtual IBusStation *busStation(qint64 id) = 0;
    // By the id of the line's stop at the station.
    virtual IBusStationLine *busStationLine(qint64 id) = 0;
    virtual IReduceSpeedInterval *reduceSpeedInterval(qint64 id) = 0;
    virtual IReduceSpeedVehiType *reduceSpeedVehiType(qint64 id) = 0;

    // The signal control, vehicle detectors and zones.
    virtual NetControlObjects &control() = 0;

    // The run over the network that tells the dispatch points the vehicles
    // they sent: the latest that set itself, until it unsets itself before
    // it goes (an older run's unsetting leaves a newer one).
    void setDispatchRun(NetDispatchRun *run) { mDispatchRun.set(run); }
    void unsetDispatchRun(const NetDispatchRun *run) { mDispatchRun.unset(run); }
    template<typename Use>
    auto withDispatchRun(Use use) const
    {
        return mDispatchRun.with(std::move(use));
    }

protected:
    explicit NetObjectLookup(RoadNet &net)
        : mNet(net)
    {
    }
    ~NetObjectLookup() = default;

private:
    RoadNet &mNet;
    GuardedPointer<NetDispatchRun> mDispatchRun;
};

} // namespace TROVA_NET
