/*
 * Lets callers build and edit a road network through one class of virtual functions. Long-lived
 * network parts travel as raw pointers, found by id or taken from a create call, while
 * descriptions such as _Link travel as value records. A usual path looks up links by id, passes
 * their pointers to a create function and later hands the result to the matching remove function.
 * Lengths come with a unit argument where the signature offers one. Groups recur under the same
 * heading because the declaration order is fixed, so related functions may stand far apart.
 */
#pragma once

#include "IPedestrianType.h"
#include "NetUnboundTypes.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"
#include "_Connector.h"
#include "_DecisionPoint.h"
#include "_Lane.h"
#include "_Link.h"
#include "_RoutingFLowRatio.h"
#include "_VehicleType.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector3D>
#include <QVector>

#include <Online/ColorInterval.h>
#include <Online/CrossPoint.h>
#include <Online/DynaAccidentZoneParam.h>
#include <Online/DynaFragmentSceneParam.h>
#include <Online/DynaLimitedZoneParam.h>
#include <Online/DynaObstacleParam.h>
#include <Online/DynaReconstructionParam.h>
#include <Online/DynaReduceSpeedAreaParam.h>
#include <Online/DynaRoadWorkZoneParam.h>
#include <Online/DynaScriptParam.h>
#include <Online/DynaSingleRoutingParam.h>
#include <Online/DynaWaypointParam.h>
#include <Online/Junction/FlowTimeInterval.h>
#include <Online/Junction/FlowTurning.h>
#include <Online/Location.h>
#include <Online/OnlineEnums.h>
#include <Online/ParkingLot/DynaParkingRegion.h>
#include <Online/ParkingLot/DynaParkingTimeDis.h>
#include <Online/PassengerArrivings.h>
#include <Online/Pedestrian/LayerInfo.h>
#include <Online/Pedestrian/PedestrianComposition.h>
#include <Online/Pedestrian/PedestrianDecisionPointConfigInfo.h>
#include <Online/Pedestrian/PedestrianPathStartPointConfigInfo.h>
#include <Online/TollStation/DynaTollLane.h>
#include <Online/TollStation/DynaTollParkingTimeDis.h>
#include <Online/VehiComposition.h>
#include <Online/VehicleCompositionList.h>

// Declared without definitions because the functions below handle these types as pointers, alone
// or in lists. A caller that uses a member of one must include that type's own header.
// IPedestrianType has its header included instead, because its list holds objects rather than
// pointers and so needs the full type.
class CustomerGraphicsObject;
class IAccidentZone;
class IAutoFragmentScene;
class IAutoScript;
class IBusLine;
class IBusStation;
class IBusStationLine;
class IConnector;
class IConnectorArea;
class ICrosswalkSignalLamp;
class IDecisionPoint;
class IDispatchPoint;
class IGuidArrow;
class IJunction;
class ILane;
class ILaneConnector;
class ILimitedZone;
class ILink;
class IObstacle;
class IParkingDecisionPoint;
class IParkingRegion;
class IParkingRouting;
class IPedestrianCrossWalkRegion;
class IPedestrianEllipseRegion;
class IPedestrianFanShapeRegion;
class IPedestrianPath;
class IPedestrianPathPoint;
class IPedestrianPolygonRegion;
class IPedestrianRectRegion;
class IPedestrianRegion;
class IPedestrianSideWalkRegion;
class IPedestrianStairRegion;
class IPedestrianTriangleRegion;
class IReconstruction;
class IReduceSpeedArea;
class IRoadNet;
class IRoadWorkZone;
class IRouting;
class ISection;
class ISignalController;
class ISignalLamp;
class ISignalPhase;
class ISignalPlan;
class ISingleRouting;
class ITollDecisionPoint;
class ITollLane;
class ITollRouting;
class IVehicleDrivInfoCollector;
class IVehicleQueueCounter;
class IVehicleTravelDetector;
class IWaypoint;
// Declared by hand so that this header need not include the Qt Widgets headers for two pointer
// results.
class QGraphicsScene;
class QGraphicsView;
// Used as the error argument of the fragment scene functions; callers need its full definition to
// make one.
class objstring;

// The host's road network as scripts reach it: its file, attributes, scene
// and view, and the making, finding, changing and removing of every kind of
// network object. Made elsewhere than by the host, it holds no network: the
// getters answer null, 0, false and empty lists, and the changes do nothing.
// The order of the virtuals is part of the host's binary interface.
class TROVAINTERFACES_EXPORT NetInterface
{
public:
    // Defined in the source file, so code that makes a plain NetInterface links against the
    // exporting library.
    NetInterface();
    // Virtual, so deleting an override through a NetInterface pointer runs the derived destructor
    // too. It is the first virtual declared; moving it would shift the table positions of those
    // after it.
    virtual ~NetInterface();

    // Network files, attributes, scene and view.
    virtual void openNetFle(QString filePath);
    // Has no result, like opening by path, so a caller cannot read success from the call and must
    // look at the network afterwards.
    virtual void openNetByNetId(long netId);
    // Takes no path: the caller cannot choose the target here, and learns the outcome from the
    // result.
    virtual bool saveRoadNet();
    virtual QString netFilePath();
    // Gives the same type as netAttrs() and setNetAttrs(); check for null before reading
    // attributes from it.
    virtual IRoadNet *roadNet();
    // Has no unit argument, unlike sceneWidth(), so a caller cannot choose the unit of the area.
    virtual qreal roadNetArea();
    // Qt's graphics scene and view belong to the GUI thread; code on another thread must not
    // change them directly.
    virtual QGraphicsScene *graphicsScene();
    virtual QGraphicsView *graphicsView();
    virtual qreal sceneScale();
    // Both lengths are read in the one unit. C++ takes default arguments from the declaration that
    // the call sees, so an override stating another default would not change calls made through
    // NetInterface.
    virtual void setSceneSize(qreal w, qreal h, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal sceneWidth(UnitOfMeasure unit = UnitOfMeasure::Default);
    // Keep the spelling: an override spelt otherwise would declare a new function and leave this
    // one answering 0.
    virtual qreal sceneHeigth(UnitOfMeasure unit = UnitOfMeasure::Default);
    // Returned by value, but Qt shares the bytes until one copy is written to, so the return
    // itself does not copy the image.
    virtual QByteArray backgroundMap();
    virtual void setPixelRatio(qreal newRatio);
    virtual void setBackgroundMapVisible(bool bVisible);
    virtual void setNetGridVisible(bool bVisible);
    // Neither this nor endImportData() takes or returns a handle, so nothing in the signatures
    // ties an end to its begin. Early exits between the two are the caller's concern.
    virtual void beginImportData();
    virtual void endImportData();

    // Links, lanes and sections.
    virtual QList<ISection *> sections();
    // The list is a value of its own: adding or removing links later does not change a list
    // already taken.
    virtual QList<long> linkIds();
    virtual int linkCount();
    // The list holds plain pointers and deletes nothing when it goes away. Removing links while
    // walking it can leave dead pointers further on, so look them up again by id where that may
    // happen.
    virtual QList<ILink *> links();

    // Dispatch and decision points, routings, vehicle types and compositions.
    virtual QList<Online::VehicleCompositionList> vehicleCompositions();

    // Links, lanes and sections.
    virtual ILink *findLink(long id);
    // Takes no link, so a lane id has to identify one lane across the whole network. It is not the
    // lane number that createConnector() takes.
    virtual ILane *findLane(long id);

    // Connectors, lane connectors, connector areas and guide arrows.
    virtual ILaneConnector *findLaneConnector(long fromLaneId, long toLaneId);
    // Looks up by the lane connector's own id, where the overload above takes the ids of the two
    // lanes it joins. A derived class that overrides just one of them hides the other for calls
    // through the derived type.
    virtual ILaneConnector *findLaneConnector(long id);
    virtual QList<long> connectorIds();
    virtual int connectorCount();
    virtual QList<IConnector *> connectors();
    virtual IConnector *findConnector(long id);
    // Takes the id of an area, not of a connector; getAreaIdByConnectorId() leads from one to the
    // other.
    virtual IConnectorArea *findConnectorArea(long id);
    // The order of the ids gives the direction: swapping them asks for the connector that runs the
    // other way. One pointer comes back, so the result cannot show several connectors between the
    // same links.
    virtual IConnector *findConnectorByLinkIds(long fromLinkId, long toLinkId);
    virtual int guidArrowCount();
    virtual QList<long> guidArrowIds();
    virtual QList<IGuidArrow *> guidArrows();
    // Ids for this come from guidArrowIds(); check the pointer, as an arrow may have been removed
    // since the ids were read.
    virtual IGuidArrow *findGuidArrow(long id);

    // Signal control.
    virtual int signalLampCount();
    virtual QList<long> signalLampIds();
    virtual QList<ISignalLamp *> signalLamps();
    virtual ISignalLamp *findSignalLamp(long id);
    // Needs no plan, unlike removeSignalPhase(), so a phase id alone has to identify the phase.
    virtual ISignalPhase *findSignalPhase(long id);
    virtual int signalControllerCount();
    virtual QList<long> signalControllerIds();
    virtual QList<ISignalController *> signalControllers();
    virtual ISignalController *findSignalControllerById(long id);
    // Can return one controller at most, so duplicate names cannot be told apart here; use the id
    // where names may repeat.
    virtual ISignalController *findSignalControllerByName(QString name);
    virtual int signalPlanCount();
    virtual QList<long> signalPlanIds();
    virtual QList<ISignalPlan *> signalPlans();
    virtual ISignalPlan *findSignalPlanById(long id);
    // Has no controller argument: if plans of two controllers share a name, the result does not
    // let the caller choose between them. findSignalPlanById() avoids that.
    virtual ISignalPlan *findSignalPlanByName(QString name);

    // Dispatch and decision points, routings, vehicle types and compositions.
    virtual QList<IDispatchPoint *> dispatchPoints();
    virtual IDispatchPoint *findDispatchPoint(long id);
    virtual QList<IDecisionPoint *> decisionPoints();
    // The result is what createDeciRouting() and removeDeciRouting() take as their first argument,
    // so check it for null before passing it on.
    virtual IDecisionPoint *findDecisionPoint(long id);

    // Vehicle detectors.
    virtual QList<IVehicleDrivInfoCollector *> vehiInfoCollectors();
    virtual IVehicleDrivInfoCollector *findVehiInfoCollector(long id);
    virtual QList<IVehicleQueueCounter *> vehiQueueCounters();
    // A counter found here may lie on a lane or a lane connector; its onLink() tells which of its
    // pointers to read.
    virtual IVehicleQueueCounter *findVehiQueueCounter(long id);
    virtual QList<IVehicleTravelDetector *> vehiTravelDetectors();
    // Finds one section of a travel-time pair; isStartDetector() on the result tells which end it
    // is.
    virtual IVehicleTravelDetector *findVehiTravelDetector(long id);

    // Dispatch and decision points, routings, vehicle types and compositions.
    virtual IRouting *findRouting(long id);

    // Bus lines and stations.
    virtual QList<IBusLine *> buslines();
    virtual IBusLine *findBusline(long buslineId);
    // Several lines can begin on one link, but a single pointer comes back. Walk buslines() when
    // all of them are wanted.
    virtual IBusLine *findBuslineByFirstLinkId(long linkId);
    virtual QList<IBusStation *> busStations();
    virtual IBusStation *findBusStation(long stationId);
    // Returns a list because one station may serve several lines, each with its own
    // station-on-line object.
    virtual QList<IBusStationLine *> findBusStationLineByStationId(long stationId);

    // Connectors, lane connectors, connector areas and guide arrows.
    virtual QList<IConnectorArea *> allConnectorArea();

    // Links, lanes and sections.
    virtual QList<QPointF> laneCenterPoints(long laneId, UnitOfMeasure unit = UnitOfMeasure::Default);
    // The unit applies to the points returned. Ask for the same unit here as in the calls the
    // points are passed on to, or the lengths will not agree.
    virtual QList<QPointF> linkCenterPoints(long linkId, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual bool judgeLinkToCross(long linkId);

    // Connectors, lane connectors, connector areas and guide arrows.
    virtual QList<Online::CrossPoint> crossPoints(ILaneConnector *pLaneConnector);

    // Links, lanes and sections.
    virtual long getIDByItemName(QString name);

    // Network files, attributes, scene and view.
    virtual IRoadNet *netAttrs();
    // Arguments are positional: giving a unit means giving the five before it as well. An override
    // cannot tell an omitted argument from its default, so a call with a name alone arrives with
    // centre (0, 0), an empty background and an empty JSON object.
    virtual IRoadNet *setNetAttrs(QString name, QString sourceType = QString("Corvex"), QPointF centerPoint = QPointF(),
                                  QString backgroundUrl = QString(), QJsonObject otherAttrsJson = QJsonObject(),
                                  UnitOfMeasure unit = UnitOfMeasure::Default);
    // The version number is passed as a long and is 5 unless the caller says otherwise; the result
    // should be checked before the path is used.
    virtual bool createEmptyNetFile(QString filePath, long dbver = 5);

    // Links, lanes and sections.
    virtual ILink *createLink(QList<QPointF> lCenterPoint, int laneCount, QString linkName = QString(),
                              bool bAddToScene = true, UnitOfMeasure unit = UnitOfMeasure::Default);
    // QVector3D stores floats, while QPointF normally stores doubles. At a coordinate of 100000
    // neighbouring float values lie about 0.008 apart, so far from the origin the 3D form places
    // points more coarsely than createLink().
    virtual ILink *createLink3D(QList<QVector3D> lCenterV3, int laneCount, QString linkName = QString(),
                                bool bAddToScene = true, UnitOfMeasure unit = UnitOfMeasure::Default);
    // No lane count is passed: the width list takes its place, so three widths describe three
    // lanes. The unit covers the widths as well as the points.
    virtual ILink *createLinkWithLaneWidth(QList<QPointF> lCenterPoint, QList<qreal> lLaneWidth,
                                           QString linkName = QString(), bool bAddToScene = true,
                                           UnitOfMeasure unit = UnitOfMeasure::Default);
    // Differs from createLinkWithLaneWidth() by one letter and has the same signature, so the
    // compiler cannot notice when one is called or overridden for the other.
    virtual ILink *createLinkWithLanesWidth(QList<QPointF> lCenterPoint, QList<qreal> lLaneWidth,
                                            QString linkName = QString(), bool bAddToScene = true,
                                            UnitOfMeasure unit = UnitOfMeasure::Default);
    // Combines points that carry a height with a width list. Its near namesake below has the same
    // signature, so check the name with care here too.
    virtual ILink *createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth,
                                              QString linkName = QString(), bool bAddToScene = true,
                                              UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual ILink *createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth,
                                             QString linkName = QString(), bool bAddToScene = true,
                                             UnitOfMeasure unit = UnitOfMeasure::Default);
    // Each list entry is a map for one lane, from a name to a line of points. QMap's operator[]
    // adds a missing key with an empty list, so readers should use value() or contains() instead.
    virtual ILink *createLink3DWithLanePoints(QList<QVector3D> lCenterLineV3,
                                              QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                              QString linkName = QString(), bool bAddToScene = true,
                                              UnitOfMeasure unit = UnitOfMeasure::Default);
    // Lane shapes, types and attributes come in separate lists that just their positions connect,
    // so keep the same lane order in them. The attribute list may be left out; the type list may
    // not.
    virtual ILink *createLink3DWithLanePointsAndAttrs(QList<QVector3D> lCenterLineV3,
                                                      QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                                      QList<QString> lLaneType,
                                                      QList<QJsonObject> lAttr = QList<QJsonObject>(),
                                                      QString linkName = QString(), bool bAddToScene = true,
                                                      UnitOfMeasure unit = UnitOfMeasure::Default);
    // The pointer is passed by value, so the caller's copy is not set to null. Drop it, and what
    // was reached through it, after the call.
    virtual void removeLink(ILink *pLink);
    // The record, not a pointer, says which link is meant. Lanes and points default to empty
    // lists, which an override cannot tell from lists passed empty on purpose.
    virtual ILink *updateLink(_Link link, QList<_Lane> lLane = QList<_Lane>(), QList<QPointF> lPoint = QList<QPointF>(),
                              UnitOfMeasure unit = UnitOfMeasure::Default);
    // Takes bare heights rather than points, so a height belongs to a point by its position in the
    // list alone.
    virtual void updateLinkV3z(ILink *pILink, QList<qreal> lV3z, UnitOfMeasure unit = UnitOfMeasure::Default);
    // Takes whole 3D points, where updateLinkV3z() takes heights only; use that one when the
    // horizontal line is to stay.
    virtual void updateLink3DWithPoints(ILink *pILink, QList<QVector3D> lV3d,
                                        UnitOfMeasure unit = UnitOfMeasure::Default);
    // Centre line and lane lines arrive in one call and in one unit, so the caller can give both
    // shapes together.
    virtual void updateLinkAndLane3DWithPoints(ILink *pILink, QList<QVector3D> lCenterLineV3,
                                               QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                               UnitOfMeasure unit = UnitOfMeasure::Default);

    // Connectors, lane connectors, connector areas and guide arrows.
    virtual IConnector *createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                        QList<int> lToLaneNumber, QString connName = QString(),
                                        bool bAddToScene = true);
    // The int lists hold lane numbers, not the long ids that createLaneConnector() takes. Position
    // alone relates the lists: {1, 2} and {2, 3} describe lane 1 to 2 and lane 2 to 3, so keep
    // their lengths equal.
    virtual IConnector *createConnector3DWithPoints(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                                    QList<int> lToLaneNumber,
                                                    QList<QMap<QString, QList<QVector3D>>> laneConnectorWithPoints,
                                                    QString connName = QString(), bool bAddToScene = true,
                                                    UnitOfMeasure unit = UnitOfMeasure::Default);
    // Lane connectors belong to a connector, so pointers to them should be dropped together with
    // the pointer to it.
    virtual void removeConnector(IConnector *pConnector);
    // Has no unit argument, so lengths inside the record cannot be labelled with one by the
    // caller.
    virtual IConnector *updateConnector(_Connector connector);
    // Takes lane ids. Passing the lane numbers used by createConnector() would compile, since int
    // converts to long, but would name other lanes.
    virtual ILaneConnector *createLaneConnector(IConnector *pIConnector, long fromLaneId, long toLaneId);
    virtual bool removeLaneConnector(ILaneConnector *pILC);
    // Length and distance stand next to each other with one type, so swapped values compile. The
    // distance is named for the lane's end, while detectors are placed from its start.
    virtual IGuidArrow *createGuidArrow(ILane *pLane, qreal length, qreal distToTerminal,
                                        Online::GuideArrowType arrowType, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void removeGuidArrow(IGuidArrow *pArrow);

    // Dispatch and decision points, routings, vehicle types and compositions.
    virtual IDispatchPoint *createDispatchPoint(ILaneConnector *pILaneConnector, qreal dist = 0,
                                                QString dpName = QString(), bool bAddToScene = true);
    // The first argument's type picks the overload, so a literal nullptr is ambiguous and does not
    // compile. The lane number is -1 when the caller names no lane; the lane connector form has no
    // such argument.
    virtual IDispatchPoint *createDispatchPoint(ILink *pLink, qreal dist = 0, int laneNumber = -1,
                                                QString dpName = QString(), bool bAddToScene = true);
    virtual bool removeDispatchPoint(IDispatchPoint *pDispPoint);
    // Gives records by value: editing an entry in the list does not change a vehicle type in the
    // network.
    virtual QList<_VehicleType> vehicleTypes();
    // Reports success alone and gives no id back, unlike createVehicleComposition().
    virtual bool createVehicleType(_VehicleType _vt);
    // The result is the id that the update and remove functions below take. The fallback answer is
    // 0, so keep the id only after checking it.
    virtual long createVehicleComposition(QString name, QList<Online::VehiComposition> lVehiComp);
    // Takes a list of entries rather than a single change, so build the complete composition
    // before calling.
    virtual bool updateVehicleComposition(long vehiCompId, QList<Online::VehiComposition> lVehiComp);
    virtual bool removeVehicleComposition(long vehiCompId);
    // The distance is read in the given unit; createDispatchPoint() has no such argument, so the
    // two calls are not alike in this.
    virtual IDecisionPoint *createDecisionPoint(ILink *pLink, qreal distance, QString name = QString(),
                                                UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual bool removeDecisionPoint(IDecisionPoint *pDeciPoint);
    // The links form a path, so their order matters. The routing hangs on the decision point
    // passed in, whereas createRouting() takes links alone.
    virtual IRouting *createDeciRouting(IDecisionPoint *pDeciPoint, QList<ILink *> lILink);
    // Needs both pointers: the routing and the decision point that it was made for.
    virtual bool removeDeciRouting(IDecisionPoint *pDeciPoint, IRouting *pRouting);
    virtual IDecisionPoint *updateDecipointPoint(_DecisionPoint deciPoint,
                                                 QList<_RoutingFLowRatio> lFlowRatio = QList<_RoutingFLowRatio>());
    // Keeps the routing object and gives it another list of links, so pointers to it need not be
    // looked up again through a new object.
    virtual bool updateRouting(IRouting *pIRouting, QList<ILink *> lILink);
    // These lists hold lane ids as long, not the int lane numbers of createConnector(). Entries
    // with the same index belong together, so fill both lists in step.
    virtual bool updateRoutingLaneConnector(IRouting *pRouting, IConnector *pConnector, QList<long> lFromLaneId,
                                            QList<long> lToLaneId);

    // Vehicle detectors.
    virtual IVehicleDrivInfoCollector *createVehiCollectorOnLink(ILane *pLane, qreal dist,
                                                                 UnitOfMeasure unit = UnitOfMeasure::Default);
    // Takes a lane connector, not the whole connector, so a collector placed this way watches one
    // lane connection.
    virtual IVehicleDrivInfoCollector *createVehiCollectorOnConnector(ILaneConnector *pLaneConnector, qreal dist,
                                                                      UnitOfMeasure unit = UnitOfMeasure::Default);

    // Not for scripts: their types have no Python form.
    virtual bool updateVehiCollector(_VehicleDrivInfoCollector collector);

    // Vehicle detectors.
    virtual bool removeVehiCollector(IVehicleDrivInfoCollector *pCollector);
    // Takes a single lane; the distance is measured from the lane's start, as the counter's
    // distToStart() reports it.
    virtual IVehicleQueueCounter *createVehiQueueCounterOnLink(ILane *pLane, qreal dist,
                                                               UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual IVehicleQueueCounter *createVehiQueueCounterOnConnector(ILaneConnector *pLaneConnector, qreal dist,
                                                                    UnitOfMeasure unit = UnitOfMeasure::Default);

    // Not for scripts: their types have no Python form.
    virtual bool updateVehiQueueCounter(_VehicleQueueCounter counter);

    // Vehicle detectors.
    virtual QList<IVehicleTravelDetector *> createVehicleTravelDetector_link2link(
        ILink *pStartLink, ILink *pEndLink, qreal dist1, qreal dist2, UnitOfMeasure unit = UnitOfMeasure::Default);
    // Returns a list, not one object; isStartDetector() tells start and end sections apart in it.
    // The link form names no lane, while the connector form names one lane connector.
    virtual QList<IVehicleTravelDetector *> createVehicleTravelDetector_link2conn(
        ILink *pStartLink, ILaneConnector *pEndLaneConnector, qreal dist1, qreal dist2,
        UnitOfMeasure unit = UnitOfMeasure::Default);
    // Both distances have one type, so swapping them compiles. The unit applies to the two alike.
    virtual QList<IVehicleTravelDetector *> createVehicleTravelDetector_conn2link(
        ILaneConnector *pStartLaneConnector, ILink *pEndLink, qreal dist1, qreal dist2,
        UnitOfMeasure unit = UnitOfMeasure::Default);
    // The two lane connectors also share a type here, so exchanging start and end compiles and
    // asks for the opposite trip.
    virtual QList<IVehicleTravelDetector *> createVehicleTravelDetector_conn2conn(
        ILaneConnector *pStartLaneConnector, ILaneConnector *pEndLaneConnector, qreal dist1, qreal dist2,
        UnitOfMeasure unit = UnitOfMeasure::Default);

    // Signal control.
    virtual ISignalPhase *createSignalPlanSignalPhase(ISignalPlan *SignalPlan, QString name,
                                                      QList<Online::ColorInterval> lColor);
    // Takes the plan as a pointer but the phase as an id, so no phase pointer has to be looked up
    // first. Drop any phase pointer held from before.
    virtual void removeSignalPhase(ISignalPlan *pPlan, long phaseId);
    // Lane and target lane are ids. The lamp is made for a phase, while createTrafficSignalLamp()
    // starts from a controller.
    virtual ISignalLamp *createSignalLamp(ISignalPhase *pPhase, QString name, long laneId, long toLaneId,
                                          qreal distance);
    virtual bool removeSignalLamp(ISignalLamp *pLamp);
    // Has a controller where createSignalLamp() has a phase, so no phase is named in this call;
    // addSignalPhaseToLamp() can attach one later.
    virtual ISignalLamp *createTrafficSignalLamp(ISignalController *pTrafficLight, QString name, long laneId,
                                                 long toLaneId, qreal distance);
    virtual ISignalController *createSignalController(QString name);
    // Cycle, offset, start and end are four ints in a row, so a wrong order compiles; check it
    // against this line.
    virtual ISignalPlan *createSignalPlan(ISignalController *pITrafficLight, QString name, int cycle, int offset,
                                          int startTime, int endTime);
    // The phase id is an int here although findSignalPhase() takes a long. Where long is wider, an
    // id above 2147483647 would not survive the conversion, so ids must stay within int.
    virtual void removeSignalPhaseFromLamp(int SignalPhaseId, ISignalLamp *signalLamp);
    // Changes the lamp's relation to a phase, not the phase itself; transferSignalPhase() takes
    // two phases when a lamp is to move from one to another.
    virtual void addSignalPhaseToLamp(int SignalPhaseId, ISignalLamp *signalLamp);

    // Pedestrian types, compositions, paths and crosswalk lamps.
    virtual void addCrossWalkSignalPhaseToLamp(int SignalPhaseId, ICrosswalkSignalLamp *signalLamp);

    // Signal control.
    virtual void transferSignalPhase(ISignalPhase *pFromISignalPhase, ISignalPhase *pToISignalPhase,
                                     ISignalLamp *signalLamp);

    // Bus lines and stations.
    virtual IBusLine *createBusLine(QList<ILink *> lLink);
    // Takes the line but not its stations; a station has its own removeBusStation().
    virtual bool removeBusLine(IBusLine *pBusLine);
    // Length comes before distance, both as qreal, so check their order. Making a station names no
    // line: addBusStationToLine() is the separate step for that.
    virtual IBusStation *createBusStation(ILane *pLane, qreal length, qreal dist, QString name = QString(),
                                          UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual bool removeBusStation(IBusStation *pStation);
    virtual bool addBusStationToLine(IBusLine *pBusLine, IBusStation *pStation);
    // Takes the line and the station, so it ends one pairing and leaves the station's other lines
    // out of the call.
    virtual bool removeBusStationFromLine(IBusLine *pBusLine, IBusStation *pStation);
    // Takes the line as well as the station, so the values belong to that pairing: one station can
    // have other dwell times on another line. All four values must be given, even to change one.
    virtual bool editBusStationBasicInformation(IBusLine *pBusLine, IBusStation *pStation, int parkingTime,
                                                double leavingPercent, double getOnTimePerson, double getOutTimePerson);
    virtual bool editBusStation(IBusLine *pBusLine, IBusStation *pStation,
                                QList<Online::PassengerArrivings> lPassengerArrivings);

    // Reduce-speed areas and zones.
    virtual IReduceSpeedArea *createReduceSpeedArea(Online::DynaReduceSpeedAreaParam param);
    // Takes the object, while updateReduceSpeedArea() takes just a parameter record.
    virtual void removeReduceSpeedArea(IReduceSpeedArea *pIReduceSpeedArea);
    // Without a pointer or id argument, the area to change can be named only inside the record, so
    // fill in its identity as well as the new values.
    virtual bool updateReduceSpeedArea(Online::DynaReduceSpeedAreaParam param);
    virtual QList<IReduceSpeedArea *> reduceSpeedAreas();
    virtual IReduceSpeedArea *findReduceSpeedArea(long id);

    // Dispatch and decision points, routings, vehicle types and compositions.
    virtual bool initSequence(QString schemaName = QString());
    // Direction counts: the route from A to B need not be the reverse of the route from B to A.
    // Check the result for null before using its links.
    virtual IRouting *shortestRouting(ILink *pFromLink, ILink *pToLink);
    // Takes links in driving order and no decision point, so use createDeciRouting() when the
    // routing must belong to one.
    virtual IRouting *createRouting(QList<ILink *> lILink);
    // Takes and returns an angle, so keep track of which form a variable holds to avoid converting
    // twice.
    virtual qreal angleToItem(qreal angle);

    // Not for scripts: their types have no Python form.
    virtual bool addCustomerItem(CustomerGraphicsObject *pItem);
    // Takes the same pointer that addCustomerItem() was given; keep it for as long as the item is
    // to be removable.
    virtual bool removeCustomerItem(CustomerGraphicsObject *pItem);

    // The grid and locating points on the network.
    virtual void buildNetGrid(qreal width = 25, UnitOfMeasure unit = UnitOfMeasure::Default);
    // The three cell searches return candidate sections, not positions on them. Such a list fits
    // locateOnSections() directly, and a wider search gives that step more to compare.
    virtual QList<ISection *> findSectionOn1Cell(QPointF point, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QList<ISection *> findSectionOn4Cell(QPointF point, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual QList<ISection *> findSectionOn9Cell(QPointF point, UnitOfMeasure unit = UnitOfMeasure::Default);
    // The point and the reference distance share the unit. The locations come as values in a list,
    // so test for an empty one before taking the first.
    virtual QList<Online::Location> locateOnSections(QPointF point, QList<ISection *> lSection, qreal referDistance = 0,
                                                     UnitOfMeasure unit = UnitOfMeasure::Default);
    // Takes a cell count in place of a section list, so the caller need not run a cell search
    // first. An override must keep the spelling of the name.
    virtual QList<Online::Location> locateOnCrid(QPointF point, int cellCount = 1,
                                                 UnitOfMeasure unit = UnitOfMeasure::Default);

    // Network files, attributes, scene and view.
    virtual QRectF boundingRect();

    // Reduce-speed areas and zones.
    virtual IRoadWorkZone *createRoadWorkZone(Online::DynaRoadWorkZoneParam param,
                                              UnitOfMeasure unit = UnitOfMeasure::Default);
    // The zone's identity has to come from the record, as no pointer is passed. Use the unit that
    // the record's lengths were written in.
    virtual bool updateRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void removeRoadWorkZone(IRoadWorkZone *pIRoadWorkZone);
    virtual QList<IRoadWorkZone *> roadWorkZones();
    virtual IRoadWorkZone *findRoadWorkZone(long roadWorkZoneId);
    // Has no unit argument, unlike the work zone and limited zone calls, so the unit of the
    // record's lengths cannot be stated in the call.
    virtual IAccidentZone *createAccidentZone(Online::DynaAccidentZoneParam param);
    virtual void removeAccidentZone(IAccidentZone *pIAccidentZone);
    virtual bool updateAccidentZone(Online::DynaAccidentZoneParam param);
    virtual QList<IAccidentZone *> accidentZones();
    // Look a zone up again by its id after removals rather than keeping its pointer.
    virtual IAccidentZone *findAccidentZone(long accidentZoneId);
    virtual ILimitedZone *createLimitedZone(Online::DynaLimitedZoneParam param,
                                            UnitOfMeasure unit = UnitOfMeasure::Default);
    // Pass the unit used when the record was filled; leaving it out selects the default, not the
    // unit of the create call.
    virtual bool updateLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void removeLimitedZone(ILimitedZone *pILimitedZone);
    virtual QList<ILimitedZone *> limitedZones();
    virtual ILimitedZone *findLimitedZone(long limitedZoneId);

    // Links, lanes and sections.
    virtual void moveLinks(QList<ILink *> lLink, QPointF offset, UnitOfMeasure unit = UnitOfMeasure::Default);

    // Reduce-speed areas and zones.
    virtual IReconstruction *createReconstruction(Online::DynaReconstructionParam param,
                                                  UnitOfMeasure unit = UnitOfMeasure::Default);
    // The capital S inside the name counts: an override written updateReconstruction() would be a
    // new function and would not be called through this interface.
    virtual bool updateReconStruction(Online::DynaReconstructionParam param,
                                      UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void removeReconstruction(IReconstruction *pIReconstruction);
    virtual QList<IReconstruction *> reconstructions();
    virtual IReconstruction *findReconstruction(long reconstructionId);
    // Takes the record by value, so the caller's copy stays unchanged. Store the returned length
    // in it yourself if a create or update call is to use that length.
    virtual qreal reCalcPassagewayLength(Online::DynaReconstructionParam param,
                                         UnitOfMeasure unit = UnitOfMeasure::Default);

    // Autonomous-driving scene objects.
    virtual IWaypoint *createWaypoint(Online::DynaWaypointParam param);
    // Reports with a bool and hands back no pointer; a waypoint can also be changed directly
    // through its own setters.
    virtual bool updateWaypoint(Online::DynaWaypointParam param);
    virtual QList<IWaypoint *> waypoints();
    virtual IWaypoint *findWaypoint(long id);
    virtual bool removeWaypoint(IWaypoint *pIWaypoint);
    // Waypoints are optional here. A waypoint stores the id of its single routing, so it can also
    // be tied to one later through setSingleRoutingId().
    virtual ISingleRouting *createSingleRouting(Online::DynaSingleRoutingParam param,
                                                QList<IWaypoint *> lIWaypoint = QList<IWaypoint *>());
    virtual bool updateSingleRouting(Online::DynaSingleRoutingParam param);
    virtual QList<ISingleRouting *> singleRoutings();
    virtual ISingleRouting *findSingleRouting(long id);
    // Takes the routing alone; waypoints are separate objects with their own removeWaypoint().
    virtual bool removeSingleRouting(ISingleRouting *pISingleRouting);

    // Dispatch and decision points, routings, vehicle types and compositions.
    virtual void setDispatchVisable(IDispatchPoint *pIDispatchPoint, bool bVisable);

    // Pedestrian types, compositions, paths and crosswalk lamps.
    virtual QList<IPedestrianType> pedestrianTypes();
    // Comes back as values, so a change to the list reaches the network only through
    // updatePedestrianComposition().
    virtual QList<Online::Pedestrian::PedestrianComposition> pedestrianCompositions();

    // Pedestrian regions and layers.
    virtual QList<Online::Pedestrian::LayerInfo> layerInfos();
    // Gives base pointers, while the lists below give one shape each with its exact type. As the
    // region types are just declared here, converting between their pointers needs their own
    // headers.
    virtual QList<IPedestrianRegion *> pedestrianRegions();
    virtual QList<IPedestrianRectRegion *> pedestrianRectRegions();
    virtual QList<IPedestrianEllipseRegion *> pedestrianEllipseRegions();
    virtual QList<IPedestrianTriangleRegion *> pedestrianTriangleRegions();
    virtual QList<IPedestrianFanShapeRegion *> pedestrianFanShapeRegions();
    virtual QList<IPedestrianPolygonRegion *> pedestrianPolygonRegions();
    virtual QList<IPedestrianSideWalkRegion *> pedestrianSideWalkRegions();
    virtual QList<IPedestrianCrossWalkRegion *> pedestrianCrossWalkRegions();
    virtual QList<IPedestrianStairRegion *> pedestrianStairRegions();

    // Pedestrian types, compositions, paths and crosswalk lamps.
    virtual QList<IPedestrianPathPoint *> pedestrianPathStartPoints();
    // Start, end and decision points share one pointer type, so the compiler cannot tell when a
    // point of one kind is passed for another.
    virtual QList<IPedestrianPathPoint *> pedestrianPathEndPoints();
    virtual QList<IPedestrianPathPoint *> pedestrianPathDecisionPoints();
    virtual QList<IPedestrianPath *> pedestrianPaths();
    virtual QList<ICrosswalkSignalLamp *> crosswalkSignalLamps();

    // Pedestrian regions and layers.
    virtual IPedestrianRegion *findPedestrianRegion(long id);
    // Searching by shape gives the exact pointer that the matching remove function takes, so no
    // cast from IPedestrianRegion is needed.
    virtual IPedestrianRectRegion *findPedestrianRectRegion(long id);
    virtual IPedestrianEllipseRegion *findPedestrianEllipseRegion(long id);
    virtual IPedestrianTriangleRegion *findPedestrianTriangleRegion(long id);
    virtual IPedestrianFanShapeRegion *findPedestrianFanShapeRegion(long id);
    virtual IPedestrianPolygonRegion *findPedestrianPolygonRegion(long id);
    virtual IPedestrianSideWalkRegion *findPedestrianSideWalkRegion(long id);
    virtual IPedestrianCrossWalkRegion *findPedestrianCrossWalkRegion(long id);
    virtual IPedestrianStairRegion *findPedestrianStairRegion(long id);

    // Pedestrian types, compositions, paths and crosswalk lamps.
    virtual IPedestrianPathPoint *findPedestrianPathStartPoint(long id);
    virtual IPedestrianPathPoint *findPedestrianPathEndPoint(long id);
    virtual IPedestrianPathPoint *findPedestrianDecisionPoint(long id);
    // No function here makes a middle point alone: they are given as plain positions to
    // createPedestrianPath().
    virtual IPedestrianPathPoint *findPedestrianPathMiddlePoint(long id);
    virtual IPedestrianPath *findPedestrianPath(long id);
    virtual ICrosswalkSignalLamp *findCrosswalkSignalLamp(long id);
    // Comes back by value, so it cannot be null for an unknown id, and editing it changes nothing
    // in the network. Pass the edited record to updatePedestrianStartPointConfigInfo().
    virtual Online::Pedestrian::PedestrianPathStartPointConfigInfo findPedestrianStartPointConfigInfo(long id);
    virtual Online::Pedestrian::PedestrianDecisionPointConfigInfo findPedestrianDecisionPointConfigInfo(long id);
    // The map holds one ratio for each key: inserting 0.3 and then 0.7 under key 1 leaves 0.7, not
    // their sum.
    virtual long createPedestrianComposition(QString name, QMap<int, qreal> mpCompositionRatio);
    // Takes the whole map, so include the entries that are to stay as they are.
    virtual bool updatePedestrianComposition(long compositionId, QMap<int, qreal> mpCompositionRatio);
    virtual bool removePedestrianComposition(long compositionId);

    // Pedestrian regions and layers.
    virtual Online::Pedestrian::LayerInfo addLayerInfo(QString name, qreal height, bool visible, bool locked);
    // Takes the layer's id, which the caller gets from the LayerInfo record, not from a pointer.
    virtual void removeLayerInfo(long layerId);
    // Needs name, height and both flags each time. To change the height alone, read the layer from
    // layerInfos() first and pass its other values back.
    virtual bool updateLayerInfo(long layerId, QString name, qreal height, bool visible, bool locked);

    // Pedestrian types, compositions, paths and crosswalk lamps.
    virtual bool updatePedestrianStartPointConfigInfo(Online::Pedestrian::PedestrianPathStartPointConfigInfo info);
    virtual bool updatePedestrianDecisionPointConfigInfo(Online::Pedestrian::PedestrianDecisionPointConfigInfo info);

    // Pedestrian regions and layers.
    virtual IPedestrianRectRegion *createPedestrianRectRegion(QPointF startPoint, QPointF endPoint);
    virtual void removePedestrianRectRegion(IPedestrianRectRegion *pIPedestrianRectRegion);
    // The two points are positions, not a corner and a size: (10, 10) and (30, 20) span 20 by 10.
    // There is no unit argument.
    virtual IPedestrianEllipseRegion *createPedestrianEllipseRegion(QPointF startPoint, QPointF endPoint);
    virtual void removePedestrianEllipseRegion(IPedestrianEllipseRegion *pIPedestrianEllipseRegion);
    virtual IPedestrianTriangleRegion *createPedestrianTriangleRegion(QPointF startPoint, QPointF endPoint);
    virtual void removePedestrianTriangleRegion(IPedestrianTriangleRegion *pIPedestrianTriangleRegion);
    virtual IPedestrianFanShapeRegion *createPedestrianFanShapeRegion(QPointF startPoint, QPointF endPoint);
    virtual void removePedestrianFanShapeRegion(IPedestrianFanShapeRegion *pIPedestrianFanShapeRegion);
    // Takes an outline of its own instead of two points. QPolygonF does not close itself, so the
    // first point is repeated at the end only if the caller adds it.
    virtual IPedestrianPolygonRegion *createPedestrianPolygonRegion(QPolygonF polygon);
    virtual void removePedestrianPolygonRegion(IPedestrianPolygonRegion *pIPedestrianPolygonRegion);
    // Takes an ordered list of vertices, where most neighbouring shapes take two points;
    // reordering them describes another shape.
    virtual IPedestrianSideWalkRegion *createPedestrianSideWalkRegion(QList<QPointF> vertexs);
    virtual void removePedestrianSideWalkRegion(IPedestrianSideWalkRegion *pIPedestrianSideWalkRegion);
    virtual IPedestrianCrossWalkRegion *createPedestrianCrossWalkRegion(QPointF startPoint, QPointF endPoint);
    virtual void removePedestrianCrossWalkRegion(IPedestrianCrossWalkRegion *pIPedestrianCrossWalkRegion);
    // Swapping the two points compiles, so keep to start and end as named.
    virtual IPedestrianStairRegion *createPedestrianStairRegion(QPointF startPoint, QPointF endPoint);
    virtual void removePedestrianStairRegion(IPedestrianStairRegion *pIPedestrianStairRegion);

    // Pedestrian types, compositions, paths and crosswalk lamps.
    virtual IPedestrianPathPoint *createPedestrianPathStartPoint(QPointF scenePos);
    // Accepts any path point pointer as far as the compiler is concerned; pass one that came from
    // a start point function.
    virtual void removePedestrianPathStartPoint(IPedestrianPathPoint *pIPedestrianPathStartPoint);
    virtual IPedestrianPathPoint *createPedestrianPathEndPoint(QPointF scenePos);
    virtual void removePedestrianPathEndPoint(IPedestrianPathPoint *pIPedestrianPathEndPoint);
    virtual IPedestrianPathPoint *createPedestrianDecisionPoint(QPointF scenePos);
    virtual void removePedestrianDecisionPoint(IPedestrianPathPoint *pIPedestrianDecisionPoint);
    // The ends are existing points, made or found beforehand, while the middle ones are plain
    // positions in walking order. An empty list asks for no middle point.
    virtual IPedestrianPath *createPedestrianPath(IPedestrianPathPoint *pStartPoint, IPedestrianPathPoint *pEndPoint,
                                                  QList<QPointF> middlePoints);
    virtual void removePedestrianPath(IPedestrianPath *pIPedestrianPath);
    // The crosswalk is given by id and the controller by pointer. No phase is named;
    // addCrossWalkSignalPhaseToLamp() is the separate step for it.
    virtual ICrosswalkSignalLamp *createCrossWalkSignalLamp(ISignalController *pTrafficLight, QString name,
                                                            long crosswalkId, QPointF scenePos, bool isPositive);
    virtual void removeCrossWalkSignalLamp(ICrosswalkSignalLamp *pICrosswalkSignalLamp);

    // Not for scripts: their types have no Python form.
    virtual QList<Online::IntersectionRelationshipParam> getIntersectionRelationshipParam(long junctionId);
    // Takes a list by value, like the one that the getter above returns: read it, edit the copy
    // and pass it back with the same junction id.
    virtual bool setIntersectionRelationshipParam(long junctionId, QList<Online::IntersectionRelationshipParam> lParam);

    // Connectors, lane connectors, connector areas and guide arrows.
    virtual int getInitialPriorityType(QString crosspointId);
    // The fallback answer is 0, so check the id before giving it to findConnectorArea().
    virtual long getAreaIdByConnectorId(long connectorId);

    // Toll stations and car parks.
    virtual QList<ITollLane *> tollLanes();
    virtual QList<ITollDecisionPoint *> tollDecisionPoints();
    virtual QList<IParkingRegion *> parkingRegions();
    virtual QList<IParkingDecisionPoint *> parkingDecisionPoints();
    // Gives the pointer that createTollRouting() needs as its second argument.
    virtual ITollLane *findTollLane(long id);
    virtual ITollDecisionPoint *findTollDecisionPoint(long id);
    virtual IParkingRegion *findParkingRegion(long id);
    virtual IParkingDecisionPoint *findParkingDecisionPoint(long id);
    // The odd spelling here and in the parking version is part of the name, and overrides must
    // repeat it.
    virtual ITollRouting *findTollRouing(long id);
    virtual IParkingRouting *findParkingRouing(long id);
    // The functions from here on come in two forms, by pointer and by id; the id form saves a
    // lookup. Neither returns a result, so look the object up afterwards to see whether it is
    // gone.
    virtual void removeTollLane(ITollLane *pITollLane);
    virtual void removeTollDecisionPoint(ITollDecisionPoint *pITollDecisionPoint);
    virtual void removeParkingRegion(IParkingRegion *pIParkingRegion);
    virtual void removeParkingDecisionPoint(IParkingDecisionPoint *pIParkingDecisionPoint);
    virtual void removeTollRouting(ITollRouting *pITollRouting);
    virtual void removeParkingRouting(IParkingRouting *pIParkingRouting);
    virtual void removeTollLaneById(long id);
    virtual void removeTollDecisionPointById(long id);
    virtual void removeParkingRegionById(long id);
    virtual void removeParkingDecisionPointById(long id);
    virtual void removeTollRoutingById(long id);
    virtual void removeParkingRoutingById(long id);
    // Takes its record by const reference, unlike the by-value Dyna records above. An override
    // must match that, or it will not replace this function.
    virtual ITollLane *createTollLane(const Online::TollStation::DynaTollLane &param);
    virtual IParkingRegion *createParkingRegion(const Online::ParkingLot::DynaParkingRegion &param);
    // Returns a pointer rather than a bool: null is the failure to test for, and the returned
    // pointer is the one to go on with.
    virtual ITollLane *updateTollLane(const Online::TollStation::DynaTollLane &param);
    virtual IParkingRegion *updateParkingRegion(const Online::ParkingLot::DynaParkingRegion &param);
    virtual ITollDecisionPoint *createTollDecisionPoint(ILink *pLink, qreal distance, QString name = QString());
    // Ties a decision point to a toll lane, so both must exist first; no list of links is given as
    // in createDeciRouting().
    virtual ITollRouting *createTollRouting(ITollDecisionPoint *pDeciPoint, ITollLane *pITollLane);
    virtual IParkingDecisionPoint *createParkingDecisionPoint(ILink *pLink, qreal distance, QString name = QString());
    // Needs a parking decision point and a region that already exist; an IDecisionPoint is a
    // different type and does not fit in its place.
    virtual IParkingRouting *createParkingRouting(IParkingDecisionPoint *pDeciPoint, IParkingRegion *pIParkingRegion);
    virtual QList<Online::TollStation::DynaTollParkingTimeDis> tollParkingTimeDis();
    // The argument is const, so anything filled in during creation can be seen only in the
    // returned record. Go on with that one, not with the one passed in.
    virtual Online::TollStation::DynaTollParkingTimeDis createTollParkingTimeDis(
        const Online::TollStation::DynaTollParkingTimeDis &param);
    virtual void removeTollParkingTimeDis(long id);
    // Returns the record by value, so there is no null to report an unknown entry; compare the
    // result with what was sent.
    virtual Online::TollStation::DynaTollParkingTimeDis updateTollParkingTimeDis(
        const Online::TollStation::DynaTollParkingTimeDis &param);
    virtual QList<Online::ParkingLot::DynaParkingTimeDis> parkingTimeDis();
    virtual Online::ParkingLot::DynaParkingTimeDis createParkingTimeDis(
        const Online::ParkingLot::DynaParkingTimeDis &param);
    // Takes an id because these distributions are value records with no pointer to pass.
    virtual void removeParkingTimeDis(long id);
    virtual Online::ParkingLot::DynaParkingTimeDis updateParkingTimeDis(
        const Online::ParkingLot::DynaParkingTimeDis &param);

    // Junctions, turning flows, evaluation areas and emissions.
    virtual IJunction *createJunction(QPointF startPoint, QPointF endPoint, QString name);
    // Junctions are found by pointer here, but removed, renamed and given flows by id, so the id
    // is the thing to keep.
    virtual IJunction *findJunction(long junctionId);
    virtual QList<IJunction *> getAllJunctions();
    virtual bool removeJunction(long junctionId);
    // Changes the name alone; no argument here moves the junction's area.
    virtual bool updateJunctionName(long junctionId, QString name);

    // Not for scripts: their types have no Python form.
    virtual IEvaluateArea *createEvaluateArea(QPointF startPoint, QPointF endPoint, QString name);
    virtual IEvaluateArea *findEvaluateArea(long areaId);
    virtual QList<IEvaluateArea *> getAllEvaluateAreas();

    // Junctions, turning flows, evaluation areas and emissions.
    virtual bool removeEvaluateArea(long areaId);
    // Has the same arguments as updateJunctionName(), so take care that the id is an evaluation
    // area's and not a junction's.
    virtual bool updateEvaluateAreaName(long areaId, QString name);
    virtual QJsonObject getEmissionsConfig();
    // Read getEmissionsConfig(), change the copy and pass it back whole; an object built from
    // nothing would lack the keys left out.
    virtual bool updateEmissionsConfig(QJsonObject obj);
    // Nested by string key and then by number, with a series of points at the end. QHash has no
    // fixed order, so sort the keys when the output must be repeatable.
    virtual QHash<QString, QHash<long, QVector<QPointF>>> getEmissions(QString emType);
    virtual QJsonObject getEmissionsHeatMapData(long simuTime);
    virtual QList<Online::Junction::FlowTimeInterval> getFlowTimeIntervals();
    // Takes no times: the new interval comes back as a record, and updateFlowTimeInterval() then
    // sets its start and end through its id.
    virtual Online::Junction::FlowTimeInterval addFlowTimeInterval();
    virtual bool deleteFlowTimeInterval(long timeId);
    // Both times are passed on each call, so repeat the old one when moving just the other.
    virtual Online::Junction::FlowTimeInterval updateFlowTimeInterval(long timeId, long startTime, long endTime);
    virtual QList<Online::Junction::FlowTurning> getJunctionFlows(long junctionId);
    // Time interval, junction and turning ids stand in a row as long, followed by the flow, so a
    // wrong order compiles. All three ids are needed to point at one flow value.
    virtual bool updateFlow(long timeId, long junctionId, long turningId, long inputFlowValue);
    virtual bool updateFlowAlgorithmParams(double theta, double bpra, double bprb, long maxIterateNum);
    // Each key is a pair of ids, and its value is a list of paths, each path a list of links. QMap
    // sorts pairs by the first number and then the second, so (1, 5) comes before (2, 3).
    virtual QMap<QPair<long, long>, QVector<QList<ILink *>>> buildAndApplyPaths(long minPathNum = 3);
    virtual void reSetDeciPoint();
    // Takes an IRouting, whatever the parameter's name suggests; pass a routing from
    // createRouting() or findRouting().
    virtual void reSetLaneConnector(IRouting *pITollRouting);
    // Gathers lists of the type that getJunctionFlows() returns for one junction, under number
    // keys and in no fixed order.
    virtual QHash<long, QList<Online::Junction::FlowTurning>> calculateFlows();

    // Network files, attributes, scene and view.
    virtual QString Recordvideo(QString path);
    // Takes no handle, so it cannot say which recording is meant if more than one was begun.
    virtual QString stopScreenRecording();

    // Autonomous-driving scene objects.
    virtual IAutoScript *createAutoDrivingScript(Online::DynaScriptParam script);
    virtual QList<IAutoScript *> allAutoDrivingScripts();
    // Finds one script by id despite lacking the find prefix; check the pointer for null.
    virtual IAutoScript *autoDrivingScript(long id);
    // The error argument lets an override describe a failure beside the null result. The overload
    // below is for callers that want no text, and both forms should be overridden together so that
    // they agree.
    virtual IAutoFragmentScene *createAutoFragmentScene(Online::DynaFragmentSceneParam scene, objstring *error);
    virtual IAutoFragmentScene *createAutoFragmentScene(Online::DynaFragmentSceneParam scene);
    virtual bool updateAutoFragmentScene(Online::DynaFragmentSceneParam scene, objstring *error);
    virtual bool updateAutoFragmentScene(Online::DynaFragmentSceneParam scene);
    // Removal goes by id in both forms, so a pointer to the scene held elsewhere is not reset and
    // must be dropped.
    virtual bool removeAutoFragmentScene(long id, objstring *error);
    virtual bool removeAutoFragmentScene(long id);
    virtual QList<IAutoFragmentScene *> allAutoFragmentScenes();
    // The returned pointer is for reading on; the remove function below takes the obstacle's id
    // instead.
    virtual IObstacle *createObstacle(Online::DynaObstacleParam param);
    virtual IObstacle *findObstacle(long obstacleId);
    virtual QList<IObstacle *> obstacles();
    virtual bool removeObstacle(long obstacleId);
    // The obstacle to change is named inside the record, since the signature has no separate id as
    // removeObstacle() does.
    virtual bool updateObstacle(Online::DynaObstacleParam param);

    // Network files, attributes, scene and view.
    virtual bool enableInteraction();
};
