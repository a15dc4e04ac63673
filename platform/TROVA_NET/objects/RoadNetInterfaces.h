#pragma once

#include "NetObjectLookup.h"

#include <QList>
#include <QVector>
#include <QtGlobal>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class IBusLine;
class IBusStation;
class IBusStationLine;
class IConnector;
class IConnectorArea;
class IDecisionPoint;
class IDispatchPoint;
class IPedestrianRegion;
class IGuidArrow;
class IEvaluateArea;
class IJunction;
class ILane;
class ILaneConnector;
class ILink;
class IReduceSpeedArea;
class IReduceSpeedInterval;
class IReduceSpeedVehiType;
class IRoadNet;
class IRouting;

namespace TROVA_NET {

class NetAttributes;
class NetBusLine;
class NetBusStation;
class NetBusStationLine;
class NetConnector;
class NetConnectorArea;
class NetControlObjects;
class NetDecisionPoint;
class NetDispatchPoint;
class NetGuideArrow;
class NetEvaluateArea;
class NetJunction;
class NetLane;
class NetLaneConnector;
class NetLink;
class NetPedestrianRegion;
class NetReduceSpeedArea;
class NetReduceSpeedInterval;
class NetReduceSpeedVehiType;
class NetRouting;
class NetSceneObjects;
class NetTollParkingObjects;
class RoadConnector;
class RoadLane;
class RoadLaneConnector;
class RoadLink;
class RoadNet;

// The network's objects as the host API's interface objects (ILink,
// IConnector, ILane …), for scripts and plug-ins: each answers from the
// model, and its setters change the model. One interface object stands for
// one model object for as long as this lives; it owns them all, so it must
// not outlive the network, and a network whose content is replaced (moved
// into) needs a new one.
//
// Connector areas are worked out from the connectors: an area holds the
// connectors that leave the same link or enter the same link, and those that
// share a link end with them in turn (a junction). Its id is the smallest
// id among its connectors. The junctions are the junctions the user drew
// (RoadJunction), each with the connectors whose middle lies in its area,
// and the connector areas of the other connectors, as IJunction objects of
// their own.
//
// The interface objects of a reduce-speed area's intervals and their
// vehicle types stay when the area loses them, answering 0, null or nothing,
// so that a script holding one never reaches freed memory. When this goes,
// it tells InterfaceObjectRetirement of every object it made, so that
// scripts' Python objects of them refuse further use.
class TROVA_NET_EXPORT RoadNetInterfaces : public NetObjectLookup
{
public:
    explicit RoadNetInterfaces(RoadNet &net);
    ~RoadNetInterfaces();

    IRoadNet *attributes();
    // In id order, as the network keeps them.
    QList<ILink *> links();
    QList<IConnector *> connectors();
    QList<IRouting *> routings();
    // In the order of their ids.
    QList<IConnectorArea *> connectorAreas();
    // In id order.
    QList<IJunction *> junctions();
    // The connectors of each connector area, each list in id order, the
    // lists in the order of their first connector (whose id is the area's).
    static QVector<QVector<RoadConnector *>> connectorAreaGroups(const QVector<RoadConnector *> &connectors);
    QList<IBusLine *> busLines();
    QList<IBusStation *> busStations();
    QList<IDecisionPoint *> decisionPoints();
    QList<IDispatchPoint *> dispatchPoints();
    QList<IGuidArrow *> guideArrows();
    QList<IReduceSpeedArea *> reduceSpeedAreas();
    QList<IPedestrianRegion *> pedestrianRegions();

    // Null when there is no such object.
    ILink *link(qint64 id) override;
    IConnector *connector(qint64 id) override;
    ILane *lane(qint64 id) override;
    ILaneConnector *laneConnector(qint64 id) override;
    IRouting *routing(qint64 id) override;
    IBusLine *busLine(qint64 id);
    IBusStation *busStation(qint64 id) override;
    // By the id of the line's stop at the station.
    IBusStationLine *busStationLine(qint64 id) override;
    IDecisionPoint *decisionPoint(qint64 id);
    IDispatchPoint *dispatchPoint(qint64 id);
    IGuidArrow *guideArrow(qint64 id);
    IReduceSpeedArea *reduceSpeedArea(qint64 id);
    IReduceSpeedInterval *reduceSpeedInterval(qint64 id) override;
    IReduceSpeedVehiType *reduceSpeedVehiType(qint64 id) override;
    IPedestrianRegion *pedestrianRegion(qint64 id);
    IJunction *junction(qint64 id);
    // The evaluation areas, in id order.
    QList<IEvaluateArea *> evaluationAreas();
    IEvaluateArea *evaluationArea(qint64 id);

    // The signal control, vehicle detectors and zones.
    NetControlObjects &control() override { return *mControl; }
    // The scene library's fragment scenes, routes, scripts and obstacles.
    NetSceneObjects &scenes() { return *mScenes; }
    // The toll stations and car parks.
    NetTollParkingObjects &tollParking() { return *mTollParking; }
    // The objects of the routings, decision points, bus lines, stations and
    // stops, dispatch points and guide arrows that the network no longer
    // holds go to InterfaceObjectRetirement, so that scripts' Python objects
    // of them refuse further use; a run or plug-in that still holds one finds
    // it answering as an empty record until this goes. Call it after a
    // removal, holding no lock the Python module may wait for.
    void retireRemoved();

    ILink *of(RoadLink *link) override;
    IConnector *of(RoadConnector *connector) override;
    ILane *of(RoadLane *lane) override;
    ILaneConnector *of(RoadLaneConnector *laneConnector) override;

private:
    template <typename Net, typename Model>
    Net *made(std::unordered_map<const Model *, std::unique_ptr<Net>> &made, Model *model);
    // The object of the record of that id, made the first time; null when
    // the network holds no such record.
    template<typename Net>
    Net *madeById(std::map<qint64, std::unique_ptr<Net>> &made, qint64 id, bool held);
    // One object of each connector area, kept by its id.
    template<typename Interface, typename Net>
    QList<Interface *> ofConnectorAreas(std::map<qint64, std::unique_ptr<Net>> &made);
    // The connectors of each junction, by its id.
    std::map<qint64, QVector<RoadConnector *>> junctionParts() const;
    // The junction's object, kept by its id, holding the connectors.
    IJunction *junctionOf(qint64 id, const QVector<RoadConnector *> &connectors);

    std::unique_ptr<NetAttributes> mAttributes;
    std::unordered_map<const RoadLink *, std::unique_ptr<NetLink>> mLinks;
    std::unordered_map<const RoadConnector *, std::unique_ptr<NetConnector>> mConnectors;
    std::unordered_map<const RoadLane *, std::unique_ptr<NetLane>> mLanes;
    std::unordered_map<const RoadLaneConnector *, std::unique_ptr<NetLaneConnector>> mLaneConnectors;
    std::map<qint64, std::unique_ptr<NetRouting>> mRoutings;
    std::map<qint64, std::unique_ptr<NetBusLine>> mBusLines;
    std::map<qint64, std::unique_ptr<NetBusStation>> mBusStations;
    std::map<qint64, std::unique_ptr<NetBusStationLine>> mBusStationLines;
    std::map<qint64, std::unique_ptr<NetDecisionPoint>> mDecisionPoints;
    std::map<qint64, std::unique_ptr<NetDispatchPoint>> mDispatchPoints;
    std::map<qint64, std::unique_ptr<NetGuideArrow>> mGuideArrows;
    std::map<qint64, std::unique_ptr<NetReduceSpeedArea>> mReduceSpeedAreas;
    std::map<qint64, std::unique_ptr<NetReduceSpeedInterval>> mReduceSpeedIntervals;
    std::map<qint64, std::unique_ptr<NetReduceSpeedVehiType>> mReduceSpeedVehiTypes;
    std::map<qint64, std::unique_ptr<NetPedestrianRegion>> mPedestrianRegions;
    // By id: an area keeps its object while it has the same id.
    std::map<qint64, std::unique_ptr<NetConnectorArea>> mConnectorAreas;
    std::map<qint64, std::unique_ptr<NetJunction>> mJunctions;
    std::map<qint64, std::unique_ptr<NetEvaluateArea>> mEvaluationAreas;
    std::unique_ptr<NetControlObjects> mControl;
    std::unique_ptr<NetSceneObjects> mScenes;
    std::unique_ptr<NetTollParkingObjects> mTollParking;
    // Retired objects, kept for whoever still holds their addresses.
    std::vector<std::shared_ptr<void>> mRetired;
};

} // namespace TROVA_NET
