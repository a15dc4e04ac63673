#pragma once

#include "RoadSceneRoute.h"
#include "SceneRouteRoads.h"

#include <IAutoFragmentScene.h>
#include <IAutoScript.h>
#include <IObstacle.h>
#include <ISingleRouting.h>
#include <IWaypoint.h>

namespace TROVA_NET {

class NetSceneObjects;

// The scene library's records as the host API's autonomous-driving objects
// (see NetSceneObjects). A change made through an object is stored in its
// scene (one refused by the library changes nothing).
template<typename Interface>
class NetSceneRecord : public Interface
{
public:
    NetSceneRecord(qint64 id, NetSceneObjects &scenes)
        : mId(id)
        , mScenes(scenes)
    {
    }

protected:
    qint64 mId;
    NetSceneObjects &mScenes;
};

// A fragment scene: its ego routes are its executive routings, its
// triggers its scripts, its pedestrians' routes its pedestrian paths.
class NetFragmentScene : public NetSceneRecord<IAutoFragmentScene>
{
public:
    using NetSceneRecord::NetSceneRecord;

    long id() override { return long(mId); }
    QString name() override;
    void setName(QString name) override;
    QList<ISingleRouting *> executiveSingleRoutings() override;
    ISingleRouting *executiveSingleRouting() override;
    QList<IAutoScript *> autoScripts() override;
    QList<long> pedestrianPathIds() override;
};

// A route of a fragment scene. Its roads are the links and connectors its
// path passes; its routing units, one list for each stretch between two
// waypoints, the roads of that stretch: type "link" or "connector", the
// distance along the road where the route enters it, and its lane (on a
// connector: the lane connector's lanes). A road's number is its place
// (from 0) among roads(); its waypoint number the number of the waypoint
// whose stretch first passes it. The level is the route's: "link",
// "lane" or "trajectory".
class NetSingleRouting : public NetSceneRecord<ISingleRouting>
{
public:
    using NetSceneRecord::NetSceneRecord;

    long id() override { return long(mId); }
    QString name() override;
    void setName(QString name) override;
    QString level() override;
    int desiredMode() override;
    int laneChangeMode() override;
    void setDesiredMode(int desiredMode) override;
    void setLaneChangeMode(int laneChangeMode) override;
    QList<IWaypoint *> waypoints() override;
    QList<QList<Online::DynaRoutingUnitParam>> routingUnits() override;
    QList<ISection *> roads() override;
    // The waypoint after one of this routing's own; null after the last
    // and for any other.
    IWaypoint *nextWaypoint(IWaypoint *pIWaypoint) override;
    bool roadIsOnSingleRouting(long roadId, bool bIsLink, int &waypointNumber, int &roadNumber) override;
    bool roadIsOnSingleRouting(long roadId, bool bIsLink) override;
    // Where this route's path first crosses the other's: the distance
    // along this path, its segment, the point, and the lane connectors
    // under the point on this route and on the other. A routing that is
    // not the network's, or paths that do not meet, give a cross point of
    // zeros and two empty lists.
    Online::CrossPoint crossPointToOtherSingleRouting(ISingleRouting *pISingleRouting,
                                                      QList<ISection *> &lRoadToCrossPoint,
                                                      QList<ISection *> &lOtherRoadToCrossPoint) override;

private:
    // Each road once, in the order the path first enters it, up to `until`
    // (below 0: the whole path).
    std::vector<RouteRoad> distinctRoads(const RoadLocator &locator, qreal until = -1) const;
    QList<ISection *> sectionsOf(const std::vector<RouteRoad> &roads) const;
    template<typename Edit>
    void edit(Edit change);
};

// A waypoint of a route: the road, lane and distance come from the point
// the user placed. gType is 0 for the first waypoint, 2 for the last and 1
// between; the desired speed is in km/h and the parking time is the stop
// time in seconds, both kept in the scene.
class NetWaypoint : public NetSceneRecord<IWaypoint>
{
public:
    NetWaypoint(qint64 id, NetSceneObjects &scenes);

    long id() override { return long(mId); }
    long singleRoutingId() override { return long(mSingleRoutingId); }
    QString name() override;
    int number() override { return mNumber; }
    int gType() override;
    long roadId() override;
    qreal distToStart() override;
    long laneId() override;
    long toLaneId() override;
    qreal desiredSpeed() override;
    qreal desiredTime() override;
    int laneChangeMode() override;
    bool removeVehi() override;
    long departurePointId() override;
    int laneNumber() override;
    ISection *section() override;
    void setSingleRoutingId(long id) override { mSingleRoutingId = id; }
    void setDeparturePointId(long id) override;
    void setRemoveVehi(bool bRemoveVehi) override;
    void setDesiredSpeed(qreal desiredSpeed) override;
    void setDesiredTime(qreal desiredTime) override;
    void setLaneChangeMode(int laneChangeMode) override;
    qreal parkingTime() override;
    void setParkingTime(qreal parkingTime) override;

    qint64 routeId() const { return mRouteId; }

private:
    // The route's waypoint; null when it is gone.
    const RoadSceneWaypoint *record() const;
    RoadSpot spot() const;
    template<typename Edit>
    void edit(Edit change);
    // A field of the waypoint (0 when it is gone), and setting it.
    template<typename Value>
    Value field(Value RoadSceneWaypoint::*member) const;
    template<typename Value>
    void setField(Value RoadSceneWaypoint::*member, Value value);

    qint64 mRouteId;
    int mNumber;
    qint64 mSingleRoutingId;
};

// A route's trigger: the TTC interaction that releases the background
// route's participant when the ego vehicle of the executive routing comes
// within the target time (the trigger value and the ttc, in seconds).
class NetAutoScript : public NetSceneRecord<IAutoScript>
{
public:
    using NetSceneRecord::NetSceneRecord;

    long id() override { return long(mId); }
    Online::ScriptType scriptType() override;
    ISingleRouting *executiveSingleRouting() override;
    ISingleRouting *backgroundSingleRouting() override;
    QString name() override;
    void setName(QString name) override;
    qreal ttc() override;
    qreal timeInterval() override { return 0; }
    Online::TriggerType triggerType() override { return Online::TriggerType::Time; }
    Online::DetailTriggerType detailTriggerType() override;
    qreal triggerValue() override { return ttc(); }
    // Stored scenes place no dynamic conflict point.
    IWaypoint *dynamicConflictWaypoint() override { return nullptr; }
    qreal limitDistForStopChooseVehi() override;
    void setLimitDistForStopChooseVehi(qreal dist) override;

private:
    const RoadSceneTrigger *trigger() const;
};

// An obstacle of a scene: an outline with the type and static flag it was
// given (no target object); its times are whole seconds from the scene's
// start.
class NetSceneObstacle : public NetSceneRecord<IObstacle>
{
public:
    using NetSceneRecord::NetSceneRecord;

    long id() override { return long(mId); }
    QString name() override;
    int type() override;
    bool isStatic() override;
    long targetObjectId() override { return 0; }
    long startTime() override;
    long endTime() override;
    QPolygonF polygon() override;
};

} // namespace TROVA_NET
