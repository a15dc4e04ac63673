#pragma once

#include "NestedIds.h"
#include "RoadBusLine.h"
#include "RoadBusStation.h"
#include "RoadDecisionPoint.h"
#include "RoadDetectors.h"
#include "RoadDispatchPoint.h"
#include "RoadFlow.h"
#include "RoadGuideArrow.h"
#include "RoadJunctionAreas.h"
#include "RoadLaneLimitChange.h"
#include "RoadPedestrianNet.h"
#include "RoadReduceSpeedArea.h"
#include "RoadRouting.h"
#include "RoadExternalEgo.h"
#include "RoadRunSettings.h"
#include "RoadSceneLibrary.h"
#include "RoadTollParking.h"
#include "RoadSignalPlan.h"
#include "RoadVehicleComposition.h"
#include "RoadModelParameters.h"
#include "RoadVehicleType.h"
#include "RoadZones.h"
#include "TrovaNetGlobal.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

namespace TROVA_NET {

class RoadConnector;
class RoadLane;
class RoadLaneConnector;
class RoadLink;
class RoadSignalLamp;

// The road network: its attributes and the objects it owns. Coordinates are
// metres in the scene's frame (x to the right, y downwards); one scene unit
// is one metre. Every kind of object has its own ids, above 0, kept across
// saving and loading; lists come in id order.
//
// The add functions take the id to give (0 for the next free one) and the
// ids of the objects the new one refers to. They return null, with the
// reason in `error`, when the id is taken or a reference is unknown, so the
// network never points at anything it does not hold. Values (geometry,
// widths, speeds) are not checked as they are set: check() does that, and
// the file functions call it.
class TROVA_NET_EXPORT RoadNet
{
    Q_DECLARE_TR_FUNCTIONS(RoadNet)

public:
    RoadNet();
    ~RoadNet();
    RoadNet(const RoadNet &) = delete;
    RoadNet &operator=(const RoadNet &) = delete;
    // A moved-from network may only be assigned to or destroyed.
    RoadNet(RoadNet &&other) noexcept;
    RoadNet &operator=(RoadNet &&other) noexcept;

    QString name() const { return mName; }
    void setName(const QString &name) { mName = name; }
    // The file it was loaded from or last saved to; not part of the content.
    QString filePath() const { return mFilePath; }
    void setFilePath(const QString &path) { mFilePath = path; }
    QString sourceType() const { return mSourceType; }
    void setSourceType(const QString &type) { mSourceType = type; }
    QPointF centerPoint() const { return mCenterPoint; }
    void setCenterPoint(QPointF point) { mCenterPoint = point; }
    QString backgroundUrl() const { return mBackgroundUrl; }
    void setBackgroundUrl(const QString &url) { mBackgroundUrl = url; }
    QJsonObject otherAttrs() const { return mOtherAttrs; }
    void setOtherAttrs(const QJsonObject &attrs) { mOtherAttrs = attrs; }

    RoadLink *addLink(const QVector<QPointF> &centerLine, qint64 id = 0, QString *error = nullptr);
    // Adds a lane on the link's left side.
    RoadLane *addLane(qint64 linkId, qreal width, qint64 id = 0, QString *error = nullptr);
    RoadConnector *addConnector(qint64 fromLinkId, qint64 toLinkId, qint64 id = 0, QString *error = nullptr);
    // The lanes must lie on the connector's from-link and to-link.
    RoadLaneConnector *addLaneConnector(qint64 connectorId, qint64 fromLaneId, qint64 toLaneId, qint64 id = 0,
                                        QString *error = nullptr);
    RoadSignalLamp *addSignalLampOnLane(qint64 laneId, qreal distance, qint64 id = 0, QString *error = nullptr);
    RoadSignalLamp *addSignalLampOnLaneConnector(qint64 laneConnectorId, qreal distance, qint64 id = 0,
                                                 QString *error = nullptr);

    // The lane-change restrictions of lanes; their ids are unique across all
    // lanes. Add returns the restriction as added, or null with the reason
    // when its id is taken or the lane unknown; update replaces the one of
    // the record's id, on the lane it lies on; both false without it.
    const RoadLaneLimitChange *addLaneLimitChange(qint64 laneId, RoadLaneLimitChange change,
                                                  QString *error = nullptr);
    bool updateLaneLimitChange(const RoadLaneLimitChange &change);
    bool removeLaneLimitChange(qint64 id);

    // Removing roads (RoadNetRemoval.cpp). A link goes with its lanes and
    // the connectors that lead into it and out of it, a connector with its
    // lane connectors. Each is refused (false, with the reason) while
    // anything else of the network stands on it or passes it: a signal lamp,
    // decision point, routing, flow, bus station or line, dispatch point,
    // guide arrow, reduce-speed area, detector or zone. What is removed stays
    // alive, detached from the network, until the network goes, so that
    // whoever holds one still reaches it.
    bool removeLink(qint64 id, QString *error = nullptr);
    bool removeConnector(qint64 id, QString *error = nullptr);
    bool removeLaneConnector(qint64 id, QString *error = nullptr);
    // Changing and removing traffic records (RoadNetRemoval.cpp): an update
    // replaces the record of its id by the add rules (refused, leaving it as
    // it was, like an add); a remove answers whether there was one. A
    // decision point goes with its routings; a routing that a flow follows
    // and a station that a line stops at are not removed.
    const RoadDecisionPoint *updateDecisionPoint(const RoadDecisionPoint &point, QString *error = nullptr);
    const RoadRouting *updateRouting(const RoadRouting &routing, QString *error = nullptr);
    bool removeDecisionPoint(qint64 id, QString *error = nullptr);
    bool removeRouting(qint64 id, QString *error = nullptr);
    bool removeDispatchPoint(qint64 id);
    bool removeGuideArrow(qint64 id);
    bool removeBusLine(qint64 id);
    bool removeBusStation(qint64 id, QString *error = nullptr);
    bool removeSignalLamp(qint64 id, QString *error = nullptr);
    bool removeReduceSpeedArea(qint64 id);
    QVector<RoadLink *> links() const;
    QVector<RoadConnector *> connectors() const;
    QVector<RoadSignalLamp *> signalLamps() const;

    // Null when there is no such object.
    RoadLink *link(qint64 id) const;
    RoadLane *lane(qint64 id) const;
    RoadConnector *connector(qint64 id) const;
    RoadLaneConnector *laneConnector(qint64 id) const;
    RoadSignalLamp *signalLamp(qint64 id) const;

    int linkCount() const { return int(mLinks.size()); }
    int laneCount() const { return mLanes.size(); }
    int connectorCount() const { return int(mConnectors.size()); }
    int laneConnectorCount() const { return mLaneConnectors.size(); }
    int signalLampCount() const { return int(mSignalLamps.size()); }

    // Everything the roads cover, lane widths included; a null rectangle
    // when there are none.
    QRectF roadBounds() const;

    // The traffic a simulation runs on the network. The add functions take
    // the record with the id to give (0 for the next free one; the phases of
    // a plan likewise) and return the record as added, or null with the
    // reason when an id is taken or a reference is unknown.
    const RoadVehicleType *addVehicleType(RoadVehicleType type, QString *error = nullptr);
    // Each vehicle type at most once; the shares are kept in type id order.
    const RoadVehicleComposition *addVehicleComposition(RoadVehicleComposition composition, QString *error = nullptr);
    const RoadDecisionPoint *addDecisionPoint(const RoadDecisionPoint &point, QString *error = nullptr);
    const RoadRouting *addRouting(const RoadRouting &routing, QString *error = nullptr);
    const RoadFlow *addFlow(const RoadFlow &flow, QString *error = nullptr);
    // Each lamp at most once in a phase; a phase's lamps are kept in id order.
    const RoadSignalPlan *addSignalPlan(RoadSignalPlan plan, QString *error = nullptr);
    // A composition of that id changed by the same rules as adding it; a
    // composition that a flow or a scene's flow uses is not removed. All of
    // them at once (an undo): refused when a flow would lose its
    // composition or a share names an unknown type.
    const RoadVehicleComposition *updateVehicleComposition(RoadVehicleComposition composition,
                                                           QString *error = nullptr);
    bool removeVehicleComposition(qint64 id, QString *error = nullptr);
    bool replaceVehicleCompositions(const QVector<RoadVehicleComposition> &compositions, QString *error = nullptr);

    QVector<RoadVehicleType> vehicleTypes() const;
    QVector<RoadVehicleComposition> vehicleCompositions() const;
    QVector<RoadDecisionPoint> decisionPoints() const;
    QVector<RoadRouting> routings() const;
    QVector<RoadFlow> flows() const;
    QVector<RoadSignalPlan> signalPlans() const;

    // Null when there is no such record.
    const RoadVehicleType *vehicleType(qint64 id) const;
    const RoadVehicleComposition *vehicleComposition(qint64 id) const;
    const RoadDecisionPoint *decisionPoint(qint64 id) const;
    const RoadRouting *routing(qint64 id) const;
    const RoadFlow *flow(qint64 id) const;
    const RoadSignalPlan *signalPlan(qint64 id) const;

    // The first connector (in id order) from the end of one link to the
    // start of the other; null when none joins them.
    RoadConnector *connectorBetween(qint64 fromLinkId, qint64 toLinkId) const;

    // Bus lines and stations, dispatch points, guide arrows and reduce-speed
    // areas. The add functions take the record with the id to give (0 for
    // the next free one, likewise for the records inside it: a line's stops,
    // a dispatch point's intervals and times, an area's intervals and their
    // vehicle types, whose ids are unique among all of their kind) and return
    // it as added; the update functions replace the record of its id by the
    // same rules. Both refuse (null, with the reason) an id that is taken, a
    // reference to anything the network does not hold and a value it cannot
    // hold (see README.md), so these records are always usable.
    const RoadBusStation *addBusStation(const RoadBusStation &station, QString *error = nullptr);
    const RoadBusStation *updateBusStation(const RoadBusStation &station, QString *error = nullptr);
    const RoadBusLine *addBusLine(RoadBusLine line, QString *error = nullptr);
    const RoadBusLine *updateBusLine(RoadBusLine line, QString *error = nullptr);
    const RoadDispatchPoint *addDispatchPoint(RoadDispatchPoint point, QString *error = nullptr);
    const RoadDispatchPoint *updateDispatchPoint(RoadDispatchPoint point, QString *error = nullptr);
    const RoadGuideArrow *addGuideArrow(const RoadGuideArrow &arrow, QString *error = nullptr);
    const RoadReduceSpeedArea *addReduceSpeedArea(RoadReduceSpeedArea area, QString *error = nullptr);
    const RoadReduceSpeedArea *updateReduceSpeedArea(RoadReduceSpeedArea area, QString *error = nullptr);

    QVector<RoadBusStation> busStations() const;
    QVector<RoadBusLine> busLines() const;
    QVector<RoadDispatchPoint> dispatchPoints() const;
    QVector<RoadGuideArrow> guideArrows() const;
    QVector<RoadReduceSpeedArea> reduceSpeedAreas() const;

    // Null when there is no such record.
    const RoadBusStation *busStation(qint64 id) const;
    const RoadBusLine *busLine(qint64 id) const;
    const RoadDispatchPoint *dispatchPoint(qint64 id) const;
    const RoadGuideArrow *guideArrow(qint64 id) const;
    const RoadReduceSpeedArea *reduceSpeedArea(qint64 id) const;

    // The record that holds the one of that id; null for none.
    const RoadBusLine *busLineOfStop(qint64 stopId) const { return busLine(mBusStopIds.owner(stopId)); }
    const RoadReduceSpeedArea *reduceSpeedAreaOfInterval(qint64 intervalId) const
    {
        return reduceSpeedArea(mReduceSpeedIntervalIds.owner(intervalId));
    }
    const RoadReduceSpeedArea *reduceSpeedAreaOfVehicleType(qint64 vehicleTypeId) const
    {
        return reduceSpeedArea(mReduceSpeedVehicleTypeIds.owner(vehicleTypeId));
    }

    // Signal controllers (RoadNetControl.cpp): the add and update functions
    // follow the facilities' rules; removing a controller leaves its plans
    // without one. updateSignalPlan replaces the plan of its id by the add
    // rules; a removed plan takes its phases along.
    const RoadSignalController *addSignalController(const RoadSignalController &controller, QString *error = nullptr);
    const RoadSignalController *updateSignalController(const RoadSignalController &controller,
                                                       QString *error = nullptr);
    bool removeSignalController(qint64 id);
    QVector<RoadSignalController> signalControllers() const;
    const RoadSignalController *signalController(qint64 id) const;
    const RoadSignalPlan *updateSignalPlan(RoadSignalPlan plan, QString *error = nullptr);
    bool removeSignalPlan(qint64 id);
    // The plan that holds the phase of that id; null for none.
    const RoadSignalPlan *signalPlanOfPhase(qint64 phaseId) const
    {
        return signalPlan(mSignalPhasePlans.value(phaseId));
    }

    // Vehicle detectors and zones (RoadNetControl.cpp), by the facilities'
    // rules; the remove functions answer whether there was one. A
    // reconstruction names a road-work zone and a limited zone of the network.
    const RoadPointDetector *addCollector(const RoadPointDetector &collector, QString *error = nullptr);
    const RoadPointDetector *updateCollector(const RoadPointDetector &collector, QString *error = nullptr);
    const RoadPointDetector *addQueueCounter(const RoadPointDetector &counter, QString *error = nullptr);
    const RoadPointDetector *updateQueueCounter(const RoadPointDetector &counter, QString *error = nullptr);
    const RoadTravelDetector *addTravelDetector(const RoadTravelDetector &detector, QString *error = nullptr);
    const RoadTravelDetector *updateTravelDetector(const RoadTravelDetector &detector, QString *error = nullptr);
    const RoadWorkZone *addRoadWorkZone(const RoadWorkZone &zone, QString *error = nullptr);
    const RoadWorkZone *updateRoadWorkZone(const RoadWorkZone &zone, QString *error = nullptr);
    const RoadAccidentZone *addAccidentZone(RoadAccidentZone zone, QString *error = nullptr);
    const RoadAccidentZone *updateAccidentZone(RoadAccidentZone zone, QString *error = nullptr);
    const RoadLimitedZone *addLimitedZone(const RoadLimitedZone &zone, QString *error = nullptr);
    const RoadLimitedZone *updateLimitedZone(const RoadLimitedZone &zone, QString *error = nullptr);
    const RoadReconstruction *addReconstruction(const RoadReconstruction &reconstruction, QString *error = nullptr);
    const RoadReconstruction *updateReconstruction(const RoadReconstruction &reconstruction, QString *error = nullptr);
    bool removeCollector(qint64 id);
    bool removeQueueCounter(qint64 id);
    bool removeTravelDetector(qint64 id);
    bool removeRoadWorkZone(qint64 id);
    bool removeAccidentZone(qint64 id);
    bool removeLimitedZone(qint64 id);
    bool removeReconstruction(qint64 id);

    QVector<RoadPointDetector> collectors() const;
    QVector<RoadPointDetector> queueCounters() const;
    QVector<RoadTravelDetector> travelDetectors() const;
    QVector<RoadWorkZone> roadWorkZones() const;
    QVector<RoadAccidentZone> accidentZones() const;
    QVector<RoadLimitedZone> limitedZones() const;
    QVector<RoadReconstruction> reconstructions() const;

    // Null when there is no such record.
    const RoadPointDetector *collector(qint64 id) const;
    const RoadPointDetector *queueCounter(qint64 id) const;
    const RoadTravelDetector *travelDetector(qint64 id) const;
    const RoadWorkZone *roadWorkZone(qint64 id) const;
    const RoadAccidentZone *accidentZone(qint64 id) const;
    const RoadLimitedZone *limitedZone(qint64 id) const;
    const RoadReconstruction *reconstruction(qint64 id) const;
    const RoadAccidentZone *accidentZoneOfInterval(qint64 intervalId) const
    {
        return accidentZone(mAccidentIntervalIds.owner(intervalId));
    }

    // Junctions drawn by the user and evaluation areas (RoadNetJunctions.cpp).
    // Adding refuses an id in use (for a drawn junction also a connector's)
    // and an area that is no finite rectangle of some size; the id of a
    // drawn junction is then no connector's either. A name record takes any
    // id no other junction record has.
    const RoadJunction *addJunction(const RoadJunction &junction, QString *error = nullptr);
    bool renameJunction(qint64 id, const QString &name);
    bool removeJunction(qint64 id);
    QVector<RoadJunction> junctions() const;
    const RoadJunction *junction(qint64 id) const;
    const RoadEvaluationArea *addEvaluationArea(const RoadEvaluationArea &area, QString *error = nullptr);
    bool renameEvaluationArea(qint64 id, const QString &name);
    bool removeEvaluationArea(qint64 id);
    QVector<RoadEvaluationArea> evaluationAreas() const;
    const RoadEvaluationArea *evaluationArea(qint64 id) const;

    // The test scenes kept with the network.
    RoadSceneLibrary &sceneLibrary() { return mSceneLibrary; }
    const RoadSceneLibrary &sceneLibrary() const { return mSceneLibrary; }

    // The pedestrian network: layers, regions, paths and the pedestrian
    // traffic.
    RoadPedestrianNet &pedestrians() { return mPedestrians; }
    const RoadPedestrianNet &pedestrians() const { return mPedestrians; }

    // The toll stations and car parks.
    RoadTollParking &tollParking() { return mTollParking; }
    const RoadTollParking &tollParking() const { return mTollParking; }

    // The basic parameters of its runs.
    RoadRunSettings runSettings() const { return mRunSettings; }
    void setRunSettings(const RoadRunSettings &settings) { mRunSettings = settings; }

    // The project's behaviour-model parameters.
    const RoadModelParameters &modelParameters() const { return mModelParameters; }
    void setModelParameters(const RoadModelParameters &parameters) { mModelParameters = parameters; }

    // The user's vehicles under test, by rising id.
    const QList<RoadExternalEgo> &externalEgos() const { return mExternalEgos; }
    void setExternalEgos(const QList<RoadExternalEgo> &egos) { mExternalEgos = egos; }

    // Whether every value is usable: finite numbers, center lines of at
    // least two distinct points, at least one lane per link, widths above 0,
    // speeds and distances not below 0, and likewise for the traffic: sizes,
    // speeds, accelerations, shares and rates above 0 where 0 means nothing,
    // times and ratios not below 0, flows that end after they start; a
    // usable scene library; run settings of at least 1 s, 1 to 1000 steps a
    // second, 1 to 1000 times real time and a seed not below 0. The first
    // fault goes to `error`.
    bool check(QString *error = nullptr) const;

private:
    template <typename T>
    using Owned = std::map<qint64, std::unique_ptr<T>>;

    RoadSignalLamp *addSignalLamp(RoadLane *lane, RoadLaneConnector *laneConnector, qreal distance, qint64 id);
    // What of the network stands on or passes those roads; empty for nothing.
    QString roadUser(const QSet<qint64> &links, const QSet<qint64> &lanes, const QSet<qint64> &laneConnectors) const;
    void detachConnector(RoadConnector *connector);

    QString mName;
    QString mFilePath;
    QString mSourceType = QStringLiteral("Corvex");
    QPointF mCenterPoint;
    QString mBackgroundUrl;
    QJsonObject mOtherAttrs;

    Owned<RoadLink> mLinks;
    Owned<RoadConnector> mConnectors;
    Owned<RoadSignalLamp> mSignalLamps;
    // Removed roads, kept until the network goes.
    std::vector<std::unique_ptr<RoadLink>> mRemovedLinks;
    std::vector<std::unique_ptr<RoadConnector>> mRemovedConnectors;
    std::vector<std::unique_ptr<RoadLaneConnector>> mRemovedLaneConnectors;
    std::vector<std::unique_ptr<RoadSignalLamp>> mRemovedSignalLamps;
    // Lanes and lane connectors are owned by their link and connector.
    QHash<qint64, RoadLane *> mLanes;
    QHash<qint64, RoadLaneConnector *> mLaneConnectors;
    // The lane each restriction lies on.
    QHash<qint64, RoadLane *> mLimitChangeLanes;

    std::map<qint64, RoadVehicleType> mVehicleTypes;
    std::map<qint64, RoadVehicleComposition> mVehicleCompositions;
    std::map<qint64, RoadDecisionPoint> mDecisionPoints;
    std::map<qint64, RoadRouting> mRoutings;
    std::map<qint64, RoadFlow> mFlows;
    std::map<qint64, RoadSignalPlan> mSignalPlans;
    // Phases have ids of their own across all plans.
    QHash<qint64, qint64> mSignalPhasePlans;

    std::map<qint64, RoadBusStation> mBusStations;
    std::map<qint64, RoadBusLine> mBusLines;
    std::map<qint64, RoadDispatchPoint> mDispatchPoints;
    std::map<qint64, RoadGuideArrow> mGuideArrows;
    std::map<qint64, RoadReduceSpeedArea> mReduceSpeedAreas;
    NestedIds mBusStopIds;
    NestedIds mDispatchIntervalIds;
    NestedIds mDispatchTimeIds;
    NestedIds mReduceSpeedIntervalIds;
    NestedIds mReduceSpeedVehicleTypeIds;

    qint64 mNextLinkId = 1;
    qint64 mNextLaneId = 1;
    qint64 mNextConnectorId = 1;
    qint64 mNextLaneConnectorId = 1;
    qint64 mNextSignalLampId = 1;
    qint64 mNextLimitChangeId = 1;
    qint64 mNextVehicleTypeId = 1;
    qint64 mNextVehicleCompositionId = 1;
    qint64 mNextDecisionPointId = 1;
    qint64 mNextRoutingId = 1;
    qint64 mNextFlowId = 1;
    qint64 mNextSignalPlanId = 1;
    qint64 mNextSignalPhaseId = 1;
    qint64 mNextBusStationId = 1;
    qint64 mNextBusLineId = 1;
    qint64 mNextDispatchPointId = 1;
    qint64 mNextGuideArrowId = 1;
    qint64 mNextReduceSpeedAreaId = 1;

    RoadSceneLibrary mSceneLibrary;
    RoadRunSettings mRunSettings;

    std::map<qint64, RoadJunction> mJunctions;
    std::map<qint64, RoadEvaluationArea> mEvaluationAreas;
    qint64 mNextJunctionId = 1;
    qint64 mNextEvaluationAreaId = 1;

    std::map<qint64, RoadSignalController> mSignalControllers;
    std::map<qint64, RoadPointDetector> mCollectors;
    std::map<qint64, RoadPointDetector> mQueueCounters;
    std::map<qint64, RoadTravelDetector> mTravelDetectors;
    std::map<qint64, RoadWorkZone> mRoadWorkZones;
    std::map<qint64, RoadAccidentZone> mAccidentZones;
    std::map<qint64, RoadLimitedZone> mLimitedZones;
    std::map<qint64, RoadReconstruction> mReconstructions;
    NestedIds mAccidentIntervalIds;
    qint64 mNextSignalControllerId = 1;
    qint64 mNextCollectorId = 1;
    qint64 mNextQueueCounterId = 1;
    qint64 mNextTravelDetectorId = 1;
    qint64 mNextRoadWorkZoneId = 1;
    qint64 mNextAccidentZoneId = 1;
    qint64 mNextLimitedZoneId = 1;
    qint64 mNextReconstructionId = 1;
    RoadPedestrianNet mPedestrians;
    RoadModelParameters mModelParameters;
    RoadTollParking mTollParking;
    QList<RoadExternalEgo> mExternalEgos;
};

// Same attributes, objects and traffic; the file path is not compared.
TROVA_NET_EXPORT bool operator==(const RoadNet &a, const RoadNet &b);
TROVA_NET_EXPORT bool operator!=(const RoadNet &a, const RoadNet &b);

} // namespace TROVA_NET
