#pragma once

#include "HostNetRun.h"
#include "HostPedestrianRegions.h"
#include "HostScreenRecorder.h"
#include "TROVA_WIN.h"

#include <QPointer>

#include <NetInterface.h>
#include <functional>
#include <memory>

class HostMainWindow;
class PedestrianNetworkItem;
class QGraphicsItem;
namespace TROVA_NET {
class NetControlObjects;
class NetGrid;
class NetTollParkingObjects;
struct RoadBusLine;
struct RoadDetectorPlace;
struct RoadSignalPlan;
struct RoadTollParking;
struct RoadTollTimeDis;
class RoadLink;
class RoadNet;
class RoadNetInterfaces;
class RoadPedestrianNet;
struct RoadPedestrianNode;
struct RoadPedestrianRegion;
enum class RoadPedestrianNodeKind;
class RoadSceneLibrary;
} // namespace TROVA_NET

// The window's network as scripts reach it (HostRootInterface): its file,
// its attributes and the scene and view it is drawn in
// (HostNetInterface.cpp); the grid, links, lanes and connectors
// (HostNetRoads.cpp, HostNetShapes.cpp); removals, routings, decision and
// dispatch points and vehicle types (HostNetTraffic.cpp); bus lines and
// stations (HostNetBus.cpp); junctions and turning paths
// (HostNetPaths.cpp); turning flows (HostNetFlows.cpp) and emissions
// (HostNetEmissions.cpp), both from a headless run of the network; signal
// control (HostNetSignals.cpp), vehicle detectors (HostNetDetectors.cpp),
// toll stations and car parks (HostNetFacilities.cpp); reduce-speed areas
// and zones (HostNetZones.cpp); the scene library's fragment scenes,
// scripts and obstacles (HostNetScenes.cpp) and their routes as single
// routings with waypoints (HostNetRoutings.cpp), each change one step of
// the window's history. It hands out the network's interface objects
// (RoadNetInterfaces), one for each model object, so a script sees the same
// object the plug-ins see, and acts only on objects the network holds. Every
// change is the network's, written by the next save; the view is redrawn
// after it.
//
// The scene settings a script makes (scene size, pixel ratio, whether the
// background map and the grid show) are kept in the network's other
// attributes under "corvexScene", so they are saved with it too. With no
// window attached, or with no network open, it answers as a NetInterface
// made by a script does.
class TROVA_WIN_EXPORT HostNetInterface : public NetInterface
{
public:
    HostNetInterface();
    ~HostNetInterface() override;

    void attach(HostMainWindow *window);

    // Files, attributes, scene and view (HostNetInterface.cpp).
    void openNetFle(QString filePath) override;
    void openNetByNetId(long netId) override;
    bool saveRoadNet() override;
    QString netFilePath() override;
    IRoadNet *roadNet() override;
    qreal roadNetArea() override;
    QGraphicsScene *graphicsScene() override;
    QGraphicsView *graphicsView() override;
    qreal sceneScale() override;
    void setSceneSize(qreal w, qreal h, UnitOfMeasure unit) override;
    qreal sceneWidth(UnitOfMeasure unit) override;
    qreal sceneHeigth(UnitOfMeasure unit) override;
    QByteArray backgroundMap() override;
    void setPixelRatio(qreal newRatio) override;
    void setBackgroundMapVisible(bool bVisible) override;
    void setNetGridVisible(bool bVisible) override;
    void beginImportData() override;
    void endImportData() override;
    IRoadNet *netAttrs() override;
    IRoadNet *setNetAttrs(QString name, QString sourceType, QPointF centerPoint, QString backgroundUrl,
                          QJsonObject otherAttrsJson, UnitOfMeasure unit) override;
    bool createEmptyNetFile(QString filePath, long dbver) override;
    QRectF boundingRect() override;
    QString Recordvideo(QString path) override;
    QString stopScreenRecording() override;
    bool enableInteraction() override;

    // The grid, links, lanes and connectors (HostNetRoads.cpp).
    void buildNetGrid(qreal width, UnitOfMeasure unit) override;
    QList<ISection *> findSectionOn1Cell(QPointF point, UnitOfMeasure unit) override;
    QList<ISection *> findSectionOn4Cell(QPointF point, UnitOfMeasure unit) override;
    QList<ISection *> findSectionOn9Cell(QPointF point, UnitOfMeasure unit) override;
    QList<Online::Location> locateOnSections(QPointF point, QList<ISection *> lSection, qreal referDistance,
                                             UnitOfMeasure unit) override;
    QList<Online::Location> locateOnCrid(QPointF point, int cellCount, UnitOfMeasure unit) override;
    QList<ISection *> sections() override;
    QList<long> linkIds() override;
    int linkCount() override;
    QList<ILink *> links() override;
    ILink *findLink(long id) override;
    ILane *findLane(long id) override;
    QList<QPointF> laneCenterPoints(long laneId, UnitOfMeasure unit) override;
    QList<QPointF> linkCenterPoints(long linkId, UnitOfMeasure unit) override;
    long getIDByItemName(QString name) override;
    ILink *createLink(QList<QPointF> lCenterPoint, int laneCount, QString linkName, bool bAddToScene,
                      UnitOfMeasure unit) override;
    ILink *createLinkWithLaneWidth(QList<QPointF> lCenterPoint, QList<qreal> lLaneWidth, QString linkName,
                                   bool bAddToScene, UnitOfMeasure unit) override;
    ILink *createLinkWithLanesWidth(QList<QPointF> lCenterPoint, QList<qreal> lLaneWidth, QString linkName,
                                    bool bAddToScene, UnitOfMeasure unit) override;
    ILink *updateLink(_Link link, QList<_Lane> lLane, QList<QPointF> lPoint, UnitOfMeasure unit) override;
    void moveLinks(QList<ILink *> lLink, QPointF offset, UnitOfMeasure unit) override;
    ILaneConnector *findLaneConnector(long fromLaneId, long toLaneId) override;
    ILaneConnector *findLaneConnector(long id) override;
    QList<long> connectorIds() override;
    int connectorCount() override;
    QList<IConnector *> connectors() override;
    IConnector *findConnector(long id) override;
    IConnectorArea *findConnectorArea(long id) override;
    IConnector *findConnectorByLinkIds(long fromLinkId, long toLinkId) override;
    QList<IConnectorArea *> allConnectorArea() override;
    IConnector *createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                QList<int> lToLaneNumber, QString connName, bool bAddToScene) override;
    ILaneConnector *createLaneConnector(IConnector *pIConnector, long fromLaneId, long toLaneId) override;

    // Links in 3-D, with the heights of their points; where lane connectors
    // cross; connector records (HostNetShapes.cpp).
    bool judgeLinkToCross(long linkId) override;
    ILink *createLink3D(QList<QVector3D> lCenterV3, int laneCount, QString linkName, bool bAddToScene,
                        UnitOfMeasure unit) override;
    ILink *createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth, QString linkName,
                                      bool bAddToScene, UnitOfMeasure unit) override;
    ILink *createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<qreal> lLaneWidth, QString linkName,
                                     bool bAddToScene, UnitOfMeasure unit) override;
    ILink *createLink3DWithLanePoints(QList<QVector3D> lCenterLineV3, QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                      QString linkName, bool bAddToScene, UnitOfMeasure unit) override;
    ILink *createLink3DWithLanePointsAndAttrs(QList<QVector3D> lCenterLineV3,
                                              QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                              QList<QString> lLaneType, QList<QJsonObject> lAttr, QString linkName,
                                              bool bAddToScene, UnitOfMeasure unit) override;
    void updateLinkV3z(ILink *pILink, QList<qreal> lV3z, UnitOfMeasure unit) override;
    void updateLink3DWithPoints(ILink *pILink, QList<QVector3D> lV3d, UnitOfMeasure unit) override;
    void updateLinkAndLane3DWithPoints(ILink *pILink, QList<QVector3D> lCenterLineV3,
                                       QList<QMap<QString, QList<QVector3D>>> lanesWithPoints,
                                       UnitOfMeasure unit) override;
    IConnector *createConnector3DWithPoints(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber,
                                            QList<int> lToLaneNumber,
                                            QList<QMap<QString, QList<QVector3D>>> laneConnectorWithPoints,
                                            QString connName, bool bAddToScene, UnitOfMeasure unit) override;
    QList<Online::CrossPoint> crossPoints(ILaneConnector *pLaneConnector) override;
    IConnector *updateConnector(_Connector connector) override;

    // Removing roads, guide arrows, routings, decision and dispatch points,
    // vehicle types and bus lines (HostNetTraffic.cpp).
    void removeLink(ILink *pLink) override;
    void removeConnector(IConnector *pConnector) override;
    bool removeLaneConnector(ILaneConnector *pILC) override;
    int guidArrowCount() override;
    QList<long> guidArrowIds() override;
    QList<IGuidArrow *> guidArrows() override;
    IGuidArrow *findGuidArrow(long id) override;
    IGuidArrow *createGuidArrow(ILane *pLane, qreal length, qreal distToTerminal, Online::GuideArrowType arrowType,
                                UnitOfMeasure unit) override;
    void removeGuidArrow(IGuidArrow *pArrow) override;
    long getAreaIdByConnectorId(long connectorId) override;
    QList<Online::VehicleCompositionList> vehicleCompositions() override;
    QList<IDispatchPoint *> dispatchPoints() override;
    IDispatchPoint *findDispatchPoint(long id) override;
    QList<IDecisionPoint *> decisionPoints() override;
    IDecisionPoint *findDecisionPoint(long id) override;
    IRouting *findRouting(long id) override;
    IDispatchPoint *createDispatchPoint(ILaneConnector *pILaneConnector, qreal dist, QString dpName,
                                        bool bAddToScene) override;
    IDispatchPoint *createDispatchPoint(ILink *pLink, qreal dist, int laneNumber, QString dpName,
                                        bool bAddToScene) override;
    bool removeDispatchPoint(IDispatchPoint *pDispPoint) override;
    QList<_VehicleType> vehicleTypes() override;
    bool createVehicleType(_VehicleType _vt) override;
    long createVehicleComposition(QString name, QList<Online::VehiComposition> lVehiComp) override;
    bool updateVehicleComposition(long vehiCompId, QList<Online::VehiComposition> lVehiComp) override;
    bool removeVehicleComposition(long vehiCompId) override;
    IDecisionPoint *createDecisionPoint(ILink *pLink, qreal distance, QString name, UnitOfMeasure unit) override;
    bool removeDecisionPoint(IDecisionPoint *pDeciPoint) override;
    IRouting *createDeciRouting(IDecisionPoint *pDeciPoint, QList<ILink *> lILink) override;
    bool removeDeciRouting(IDecisionPoint *pDeciPoint, IRouting *pRouting) override;
    IDecisionPoint *updateDecipointPoint(_DecisionPoint deciPoint, QList<_RoutingFLowRatio> lFlowRatio) override;
    bool updateRouting(IRouting *pIRouting, QList<ILink *> lILink) override;
    bool initSequence(QString schemaName) override;
    IRouting *shortestRouting(ILink *pFromLink, ILink *pToLink) override;
    IRouting *createRouting(QList<ILink *> lILink) override;
    QList<IBusLine *> buslines() override;
    IBusLine *findBusline(long buslineId) override;
    IBusLine *findBuslineByFirstLinkId(long linkId) override;
    QList<IBusStation *> busStations() override;
    IBusStation *findBusStation(long stationId) override;
    QList<IBusStationLine *> findBusStationLineByStationId(long stationId) override;
    IBusLine *createBusLine(QList<ILink *> lLink) override;
    bool removeBusLine(IBusLine *pBusLine) override;
    IBusStation *createBusStation(ILane *pLane, qreal length, qreal dist, QString name, UnitOfMeasure unit) override;
    bool removeBusStation(IBusStation *pStation) override;
    bool addBusStationToLine(IBusLine *pBusLine, IBusStation *pStation) override;
    bool removeBusStationFromLine(IBusLine *pBusLine, IBusStation *pStation) override;
    bool editBusStationBasicInformation(IBusLine *pBusLine, IBusStation *pStation, int parkingTime,
                                        double leavingPercent, double getOnTimePerson,
                                        double getOutTimePerson) override;
    bool editBusStation(IBusLine *pBusLine, IBusStation *pStation,
                        QList<Online::PassengerArrivings> lPassengerArrivings) override;

    // The lane connectors routings keep to (HostNetLaneChoice.cpp).
    bool updateRoutingLaneConnector(IRouting *pRouting, IConnector *pConnector, QList<long> lFromLaneId,
                                    QList<long> lToLaneId) override;
    void reSetLaneConnector(IRouting *pITollRouting) override;

    // Junctions drawn by the user, evaluation areas and the priority at
    // crossings (HostNetJunctions.cpp).
    IJunction *createJunction(QPointF startPoint, QPointF endPoint, QString name) override;
    bool removeJunction(long junctionId) override;
    bool updateJunctionName(long junctionId, QString name) override;
    IEvaluateArea *createEvaluateArea(QPointF startPoint, QPointF endPoint, QString name) override;
    IEvaluateArea *findEvaluateArea(long areaId) override;
    QList<IEvaluateArea *> getAllEvaluateAreas() override;
    bool removeEvaluateArea(long areaId) override;
    bool updateEvaluateAreaName(long areaId, QString name) override;
    int getInitialPriorityType(QString crosspointId) override;

    // Junctions and turning paths (HostNetPaths.cpp).
    IJunction *findJunction(long junctionId) override;
    QList<IJunction *> getAllJunctions() override;
    QMap<QPair<long, long>, QVector<QList<ILink *>>> buildAndApplyPaths(long minPathNum) override;
    void reSetDeciPoint() override;

    // Turning flows per time interval, kept in the network's other
    // attributes under "corvexFlows" (HostNetFlows.cpp).
    QList<Online::Junction::FlowTimeInterval> getFlowTimeIntervals() override;
    Online::Junction::FlowTimeInterval addFlowTimeInterval() override;
    bool deleteFlowTimeInterval(long timeId) override;
    Online::Junction::FlowTimeInterval updateFlowTimeInterval(long timeId, long startTime, long endTime) override;
    QList<Online::Junction::FlowTurning> getJunctionFlows(long junctionId) override;
    bool updateFlow(long timeId, long junctionId, long turningId, long inputFlowValue) override;
    bool updateFlowAlgorithmParams(double theta, double bpra, double bprb, long maxIterateNum) override;
    QHash<long, QList<Online::Junction::FlowTurning>> calculateFlows() override;

    // Emissions, configured under "corvexEmissions" (HostNetEmissions.cpp).
    QJsonObject getEmissionsConfig() override;
    bool updateEmissionsConfig(QJsonObject obj) override;
    QHash<QString, QHash<long, QVector<QPointF>>> getEmissions(QString emType) override;
    QJsonObject getEmissionsHeatMapData(long simuTime) override;

    // Pedestrian regions and layers (HostNetPedestrians.cpp); types,
    // compositions, points, paths and crosswalk lamps
    // (HostNetPedestrianPaths.cpp). The objects are the items of the
    // host's scene (PedestrianNetworkItem).
    QList<Online::Pedestrian::LayerInfo> layerInfos() override;
    QList<IPedestrianRegion *> pedestrianRegions() override;
    QList<IPedestrianRectRegion *> pedestrianRectRegions() override;
    QList<IPedestrianEllipseRegion *> pedestrianEllipseRegions() override;
    QList<IPedestrianTriangleRegion *> pedestrianTriangleRegions() override;
    QList<IPedestrianFanShapeRegion *> pedestrianFanShapeRegions() override;
    QList<IPedestrianPolygonRegion *> pedestrianPolygonRegions() override;
    QList<IPedestrianSideWalkRegion *> pedestrianSideWalkRegions() override;
    QList<IPedestrianCrossWalkRegion *> pedestrianCrossWalkRegions() override;
    QList<IPedestrianStairRegion *> pedestrianStairRegions() override;
    IPedestrianRegion *findPedestrianRegion(long id) override;
    IPedestrianRectRegion *findPedestrianRectRegion(long id) override;
    IPedestrianEllipseRegion *findPedestrianEllipseRegion(long id) override;
    IPedestrianTriangleRegion *findPedestrianTriangleRegion(long id) override;
    IPedestrianFanShapeRegion *findPedestrianFanShapeRegion(long id) override;
    IPedestrianPolygonRegion *findPedestrianPolygonRegion(long id) override;
    IPedestrianSideWalkRegion *findPedestrianSideWalkRegion(long id) override;
    IPedestrianCrossWalkRegion *findPedestrianCrossWalkRegion(long id) override;
    IPedestrianStairRegion *findPedestrianStairRegion(long id) override;
    Online::Pedestrian::LayerInfo addLayerInfo(QString name, qreal height, bool visible, bool locked) override;
    void removeLayerInfo(long layerId) override;
    bool updateLayerInfo(long layerId, QString name, qreal height, bool visible, bool locked) override;
    IPedestrianRectRegion *createPedestrianRectRegion(QPointF startPoint, QPointF endPoint) override;
    void removePedestrianRectRegion(IPedestrianRectRegion *pIPedestrianRectRegion) override;
    IPedestrianEllipseRegion *createPedestrianEllipseRegion(QPointF startPoint, QPointF endPoint) override;
    void removePedestrianEllipseRegion(IPedestrianEllipseRegion *pIPedestrianEllipseRegion) override;
    IPedestrianTriangleRegion *createPedestrianTriangleRegion(QPointF startPoint, QPointF endPoint) override;
    void removePedestrianTriangleRegion(IPedestrianTriangleRegion *pIPedestrianTriangleRegion) override;
    IPedestrianFanShapeRegion *createPedestrianFanShapeRegion(QPointF startPoint, QPointF endPoint) override;
    void removePedestrianFanShapeRegion(IPedestrianFanShapeRegion *pIPedestrianFanShapeRegion) override;
    IPedestrianPolygonRegion *createPedestrianPolygonRegion(QPolygonF polygon) override;
    void removePedestrianPolygonRegion(IPedestrianPolygonRegion *pIPedestrianPolygonRegion) override;
    IPedestrianSideWalkRegion *createPedestrianSideWalkRegion(QList<QPointF> vertexs) override;
    void removePedestrianSideWalkRegion(IPedestrianSideWalkRegion *pIPedestrianSideWalkRegion) override;
    IPedestrianCrossWalkRegion *createPedestrianCrossWalkRegion(QPointF startPoint, QPointF endPoint) override;
    void removePedestrianCrossWalkRegion(IPedestrianCrossWalkRegion *pIPedestrianCrossWalkRegion) override;
    IPedestrianStairRegion *createPedestrianStairRegion(QPointF startPoint, QPointF endPoint) override;
    void removePedestrianStairRegion(IPedestrianStairRegion *pIPedestrianStairRegion) override;

    void addCrossWalkSignalPhaseToLamp(int SignalPhaseId, ICrosswalkSignalLamp *signalLamp) override;
    QList<IPedestrianType> pedestrianTypes() override;
    QList<Online::Pedestrian::PedestrianComposition> pedestrianCompositions() override;
    QList<IPedestrianPathPoint *> pedestrianPathStartPoints() override;
    QList<IPedestrianPathPoint *> pedestrianPathEndPoints() override;
    QList<IPedestrianPathPoint *> pedestrianPathDecisionPoints() override;
    QList<IPedestrianPath *> pedestrianPaths() override;
    QList<ICrosswalkSignalLamp *> crosswalkSignalLamps() override;
    IPedestrianPathPoint *findPedestrianPathStartPoint(long id) override;
    IPedestrianPathPoint *findPedestrianPathEndPoint(long id) override;
    IPedestrianPathPoint *findPedestrianDecisionPoint(long id) override;
    IPedestrianPathPoint *findPedestrianPathMiddlePoint(long id) override;
    IPedestrianPath *findPedestrianPath(long id) override;
    ICrosswalkSignalLamp *findCrosswalkSignalLamp(long id) override;
    Online::Pedestrian::PedestrianPathStartPointConfigInfo findPedestrianStartPointConfigInfo(long id) override;
    Online::Pedestrian::PedestrianDecisionPointConfigInfo findPedestrianDecisionPointConfigInfo(long id) override;
    long createPedestrianComposition(QString name, QMap<int, qreal> mpCompositionRatio) override;
    bool updatePedestrianComposition(long compositionId, QMap<int, qreal> mpCompositionRatio) override;
    bool removePedestrianComposition(long compositionId) override;
    bool updatePedestrianStartPointConfigInfo(Online::Pedestrian::PedestrianPathStartPointConfigInfo info) override;
    bool updatePedestrianDecisionPointConfigInfo(Online::Pedestrian::PedestrianDecisionPointConfigInfo info) override;
    IPedestrianPathPoint *createPedestrianPathStartPoint(QPointF scenePos) override;
    void removePedestrianPathStartPoint(IPedestrianPathPoint *pIPedestrianPathStartPoint) override;
    IPedestrianPathPoint *createPedestrianPathEndPoint(QPointF scenePos) override;
    void removePedestrianPathEndPoint(IPedestrianPathPoint *pIPedestrianPathEndPoint) override;
    IPedestrianPathPoint *createPedestrianDecisionPoint(QPointF scenePos) override;
    void removePedestrianDecisionPoint(IPedestrianPathPoint *pIPedestrianDecisionPoint) override;
    IPedestrianPath *createPedestrianPath(IPedestrianPathPoint *pStartPoint, IPedestrianPathPoint *pEndPoint,
                                          QList<QPointF> middlePoints) override;
    void removePedestrianPath(IPedestrianPath *pIPedestrianPath) override;
    ICrosswalkSignalLamp *createCrossWalkSignalLamp(ISignalController *pTrafficLight, QString name, long crosswalkId,
                                                    QPointF scenePos, bool isPositive) override;
    void removeCrossWalkSignalLamp(ICrosswalkSignalLamp *pICrosswalkSignalLamp) override;

    // Signal controllers, plans, phases and lamps (HostNetSignals.cpp).
    int signalLampCount() override;
    QList<long> signalLampIds() override;
    QList<ISignalLamp *> signalLamps() override;
    ISignalLamp *findSignalLamp(long id) override;
    ISignalPhase *findSignalPhase(long id) override;
    int signalControllerCount() override;
    QList<long> signalControllerIds() override;
    QList<ISignalController *> signalControllers() override;
    ISignalController *findSignalControllerById(long id) override;
    ISignalController *findSignalControllerByName(QString name) override;
    int signalPlanCount() override;
    QList<long> signalPlanIds() override;
    QList<ISignalPlan *> signalPlans() override;
    ISignalPlan *findSignalPlanById(long id) override;
    ISignalPlan *findSignalPlanByName(QString name) override;
    ISignalPhase *createSignalPlanSignalPhase(ISignalPlan *SignalPlan, QString name,
                                              QList<Online::ColorInterval> lColor) override;
    void removeSignalPhase(ISignalPlan *pPlan, long phaseId) override;
    ISignalLamp *createSignalLamp(ISignalPhase *pPhase, QString name, long laneId, long toLaneId,
                                  qreal distance) override;
    bool removeSignalLamp(ISignalLamp *pLamp) override;
    ISignalLamp *createTrafficSignalLamp(ISignalController *pTrafficLight, QString name, long laneId, long toLaneId,
                                         qreal distance) override;
    ISignalController *createSignalController(QString name) override;
    ISignalPlan *createSignalPlan(ISignalController *pITrafficLight, QString name, int cycle, int offset,
                                  int startTime, int endTime) override;
    void removeSignalPhaseFromLamp(int SignalPhaseId, ISignalLamp *signalLamp) override;
    void addSignalPhaseToLamp(int SignalPhaseId, ISignalLamp *signalLamp) override;
    void transferSignalPhase(ISignalPhase *pFromISignalPhase, ISignalPhase *pToISignalPhase,
                             ISignalLamp *signalLamp) override;

    // Data collectors, queue counters and travel-time detectors
    // (HostNetDetectors.cpp).
    QList<IVehicleDrivInfoCollector *> vehiInfoCollectors() override;
    IVehicleDrivInfoCollector *findVehiInfoCollector(long id) override;
    QList<IVehicleQueueCounter *> vehiQueueCounters() override;
    IVehicleQueueCounter *findVehiQueueCounter(long id) override;
    QList<IVehicleTravelDetector *> vehiTravelDetectors() override;
    IVehicleTravelDetector *findVehiTravelDetector(long id) override;
    IVehicleDrivInfoCollector *createVehiCollectorOnLink(ILane *pLane, qreal dist, UnitOfMeasure unit) override;
    IVehicleDrivInfoCollector *createVehiCollectorOnConnector(ILaneConnector *pLaneConnector, qreal dist,
                                                              UnitOfMeasure unit) override;
    bool removeVehiCollector(IVehicleDrivInfoCollector *pCollector) override;
    IVehicleQueueCounter *createVehiQueueCounterOnLink(ILane *pLane, qreal dist, UnitOfMeasure unit) override;
    IVehicleQueueCounter *createVehiQueueCounterOnConnector(ILaneConnector *pLaneConnector, qreal dist,
                                                            UnitOfMeasure unit) override;
    QList<IVehicleTravelDetector *> createVehicleTravelDetector_link2link(ILink *pStartLink, ILink *pEndLink,
                                                                          qreal dist1, qreal dist2,
                                                                          UnitOfMeasure unit) override;
    QList<IVehicleTravelDetector *> createVehicleTravelDetector_link2conn(ILink *pStartLink,
                                                                          ILaneConnector *pEndLaneConnector,
                                                                          qreal dist1, qreal dist2,
                                                                          UnitOfMeasure unit) override;
    QList<IVehicleTravelDetector *> createVehicleTravelDetector_conn2link(ILaneConnector *pStartLaneConnector,
                                                                          ILink *pEndLink, qreal dist1, qreal dist2,
                                                                          UnitOfMeasure unit) override;
    QList<IVehicleTravelDetector *> createVehicleTravelDetector_conn2conn(ILaneConnector *pStartLaneConnector,
                                                                          ILaneConnector *pEndLaneConnector,
                                                                          qreal dist1, qreal dist2,
                                                                          UnitOfMeasure unit) override;

    // Toll stations and car parks (HostNetFacilities.cpp).
    QList<ITollLane *> tollLanes() override;
    QList<ITollDecisionPoint *> tollDecisionPoints() override;
    QList<IParkingRegion *> parkingRegions() override;
    QList<IParkingDecisionPoint *> parkingDecisionPoints() override;
    ITollLane *findTollLane(long id) override;
    ITollDecisionPoint *findTollDecisionPoint(long id) override;
    IParkingRegion *findParkingRegion(long id) override;
    IParkingDecisionPoint *findParkingDecisionPoint(long id) override;
    ITollRouting *findTollRouing(long id) override;
    IParkingRouting *findParkingRouing(long id) override;
    void removeTollLane(ITollLane *pITollLane) override;
    void removeTollDecisionPoint(ITollDecisionPoint *pITollDecisionPoint) override;
    void removeParkingRegion(IParkingRegion *pIParkingRegion) override;
    void removeParkingDecisionPoint(IParkingDecisionPoint *pIParkingDecisionPoint) override;
    void removeTollRouting(ITollRouting *pITollRouting) override;
    void removeParkingRouting(IParkingRouting *pIParkingRouting) override;
    void removeTollLaneById(long id) override;
    void removeTollDecisionPointById(long id) override;
    void removeParkingRegionById(long id) override;
    void removeParkingDecisionPointById(long id) override;
    void removeTollRoutingById(long id) override;
    void removeParkingRoutingById(long id) override;
    ITollLane *createTollLane(const Online::TollStation::DynaTollLane &param) override;
    IParkingRegion *createParkingRegion(const Online::ParkingLot::DynaParkingRegion &param) override;
    ITollLane *updateTollLane(const Online::TollStation::DynaTollLane &param) override;
    IParkingRegion *updateParkingRegion(const Online::ParkingLot::DynaParkingRegion &param) override;
    ITollDecisionPoint *createTollDecisionPoint(ILink *pLink, qreal distance, QString name) override;
    ITollRouting *createTollRouting(ITollDecisionPoint *pDeciPoint, ITollLane *pITollLane) override;
    IParkingDecisionPoint *createParkingDecisionPoint(ILink *pLink, qreal distance, QString name) override;
    IParkingRouting *createParkingRouting(IParkingDecisionPoint *pDeciPoint, IParkingRegion *pIParkingRegion) override;
    QList<Online::TollStation::DynaTollParkingTimeDis> tollParkingTimeDis() override;
    Online::TollStation::DynaTollParkingTimeDis createTollParkingTimeDis(
        const Online::TollStation::DynaTollParkingTimeDis &param) override;
    void removeTollParkingTimeDis(long id) override;
    Online::TollStation::DynaTollParkingTimeDis updateTollParkingTimeDis(
        const Online::TollStation::DynaTollParkingTimeDis &param) override;
    QList<Online::ParkingLot::DynaParkingTimeDis> parkingTimeDis() override;
    Online::ParkingLot::DynaParkingTimeDis createParkingTimeDis(
        const Online::ParkingLot::DynaParkingTimeDis &param) override;
    void removeParkingTimeDis(long id) override;
    Online::ParkingLot::DynaParkingTimeDis updateParkingTimeDis(
        const Online::ParkingLot::DynaParkingTimeDis &param) override;

    // Reduce-speed areas and traffic zones (HostNetZones.cpp).
    IReduceSpeedArea *createReduceSpeedArea(Online::DynaReduceSpeedAreaParam param) override;
    void removeReduceSpeedArea(IReduceSpeedArea *pIReduceSpeedArea) override;
    bool updateReduceSpeedArea(Online::DynaReduceSpeedAreaParam param) override;
    QList<IReduceSpeedArea *> reduceSpeedAreas() override;
    IReduceSpeedArea *findReduceSpeedArea(long id) override;
    IRoadWorkZone *createRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure unit) override;
    bool updateRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure unit) override;
    void removeRoadWorkZone(IRoadWorkZone *pIRoadWorkZone) override;
    QList<IRoadWorkZone *> roadWorkZones() override;
    IRoadWorkZone *findRoadWorkZone(long roadWorkZoneId) override;
    IAccidentZone *createAccidentZone(Online::DynaAccidentZoneParam param) override;
    void removeAccidentZone(IAccidentZone *pIAccidentZone) override;
    bool updateAccidentZone(Online::DynaAccidentZoneParam param) override;
    QList<IAccidentZone *> accidentZones() override;
    IAccidentZone *findAccidentZone(long accidentZoneId) override;
    ILimitedZone *createLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure unit) override;
    bool updateLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure unit) override;
    void removeLimitedZone(ILimitedZone *pILimitedZone) override;
    QList<ILimitedZone *> limitedZones() override;
    ILimitedZone *findLimitedZone(long limitedZoneId) override;
    IReconstruction *createReconstruction(Online::DynaReconstructionParam param, UnitOfMeasure unit) override;
    bool updateReconStruction(Online::DynaReconstructionParam param, UnitOfMeasure unit) override;
    void removeReconstruction(IReconstruction *pIReconstruction) override;
    QList<IReconstruction *> reconstructions() override;
    IReconstruction *findReconstruction(long reconstructionId) override;
    qreal reCalcPassagewayLength(Online::DynaReconstructionParam param, UnitOfMeasure unit) override;

    // Waypoints and single routings: the routes of the scene library's
    // fragment scenes (HostNetRoutings.cpp).
    IWaypoint *createWaypoint(Online::DynaWaypointParam param) override;
    bool updateWaypoint(Online::DynaWaypointParam param) override;
    QList<IWaypoint *> waypoints() override;
    IWaypoint *findWaypoint(long id) override;
    bool removeWaypoint(IWaypoint *pIWaypoint) override;
    ISingleRouting *createSingleRouting(Online::DynaSingleRoutingParam param, QList<IWaypoint *> lIWaypoint) override;
    bool updateSingleRouting(Online::DynaSingleRoutingParam param) override;
    QList<ISingleRouting *> singleRoutings() override;
    ISingleRouting *findSingleRouting(long id) override;
    bool removeSingleRouting(ISingleRouting *pISingleRouting) override;

    // Fragment scenes, their scripts and obstacles (HostNetScenes.cpp). A
    // holder given gets the reason a change is refused.
    IAutoScript *createAutoDrivingScript(Online::DynaScriptParam script) override;
    QList<IAutoScript *> allAutoDrivingScripts() override;
    IAutoScript *autoDrivingScript(long id) override;
    IAutoFragmentScene *createAutoFragmentScene(Online::DynaFragmentSceneParam scene, objstring *error) override;
    IAutoFragmentScene *createAutoFragmentScene(Online::DynaFragmentSceneParam scene) override;
    bool updateAutoFragmentScene(Online::DynaFragmentSceneParam scene, objstring *error) override;
    bool updateAutoFragmentScene(Online::DynaFragmentSceneParam scene) override;
    bool removeAutoFragmentScene(long id, objstring *error) override;
    bool removeAutoFragmentScene(long id) override;
    QList<IAutoFragmentScene *> allAutoFragmentScenes() override;
    IObstacle *createObstacle(Online::DynaObstacleParam param) override;
    IObstacle *findObstacle(long obstacleId) override;
    QList<IObstacle *> obstacles() override;
    bool removeObstacle(long obstacleId) override;
    bool updateObstacle(Online::DynaObstacleParam param) override;

private:
    // The pedestrian items of the open network's scene; null without one.
    PedestrianNetworkItem *pedestrianItems();
    // Runs the change on the pedestrian network; when it succeeds, the
    // scene's items follow and the network is redrawn.
    bool changePedestrians(const std::function<bool(TROVA_NET::RoadPedestrianNet &)> &change);
    // What a script changes through a region item (HostRegionRecord).
    bool changeRegion(qint64 regionId, const HostRegionRecord::Edit &edit);
    // The region of that id when it is of the shape type.
    template<typename Shape>
    Shape *regionOf(long id);
    template<typename Shape>
    QList<Shape *> regionsOf();
    // Adds a region of the kind from its points on the first layer (one
    // named "图层" when there is none); the region's item or null.
    QGraphicsItem *addRegion(TROVA_NET::RoadPedestrianRegion region);
    // Removes the region when the item is the network's.
    void removeRegion(QGraphicsItem *item, long id);
    // The network's point of that id and kind; null otherwise.
    const TROVA_NET::RoadPedestrianNode *nodeOf(IPedestrianPathPoint *point, TROVA_NET::RoadPedestrianNodeKind kind);
    IPedestrianPathPoint *addNode(QPointF position, TROVA_NET::RoadPedestrianNodeKind kind);
    void removeNode(IPedestrianPathPoint *point, TROVA_NET::RoadPedestrianNodeKind kind);
    QList<IPedestrianPathPoint *> nodesOf(TROVA_NET::RoadPedestrianNodeKind kind);
    IPedestrianPathPoint *findNode(long id, TROVA_NET::RoadPedestrianNodeKind kind);
    // The crosswalk that holds the lamp when the lamp is the network's.
    const TROVA_NET::RoadPedestrianRegion *crosswalkOf(ICrosswalkSignalLamp *lamp);

    // Signal control, detectors and facilities: their objects (null
    // without a network) and what changes them.
    TROVA_NET::NetControlObjects *control() const;
    TROVA_NET::NetTollParkingObjects *facilities() const;
    // Hands the plan holding the phase, as `edit` changes it, to the
    // network; false when there is none or either refuses.
    bool changePlanOfPhase(qint64 phaseId, const std::function<bool(TROVA_NET::RoadSignalPlan &)> &edit);
    // The new lamp's id; 0 when refused.
    qint64 addLamp(const QString &name, long laneId, long toLaneId, qreal distance);
    bool placeOn(ILane *lane, ILaneConnector *laneConnector, qreal dist, UnitOfMeasure unit,
                 TROVA_NET::RoadDetectorPlace *place) const;
    bool sectionOn(ILink *link, ILaneConnector *laneConnector, qreal dist, UnitOfMeasure unit,
                   TROVA_NET::RoadDetectorPlace *place) const;
    IVehicleDrivInfoCollector *addCollector(const TROVA_NET::RoadDetectorPlace &place);
    IVehicleQueueCounter *addQueueCounter(const TROVA_NET::RoadDetectorPlace &place);
    QList<IVehicleTravelDetector *> addTravelDetector(ILink *startLink, ILaneConnector *startConnector, ILink *endLink,
                                                      ILaneConnector *endConnector, qreal dist1, qreal dist2,
                                                      UnitOfMeasure unit);
    bool changeFacilities(const std::function<bool(TROVA_NET::RoadTollParking &)> &edit);
    qint64 addFacilityDecisionPoint(bool parking, ILink *pLink, qreal distance, const QString &name);
    qint64 addFacilityRouting(bool parking, qint64 decisionPointId, qint64 targetId);
    const TROVA_NET::RoadTollTimeDis *keepTimeDis(bool parking, long id,
                                                  const std::function<void(TROVA_NET::RoadTollTimeDis &)> &set);
    QVector<qint64> shortestLinkPath(qint64 fromLinkId, qint64 toLinkId) const;

    // Changes the scene library in one step of the window's history; when
    // `edit` refuses, the reason goes into `error` (when given) and nothing
    // changes.
    bool changeScenes(const QString &label, const std::function<QString(TROVA_NET::RoadSceneLibrary &)> &edit,
                      objstring *error = nullptr);
    // The ids of the links, when each is the network's and leads to the
    // next through a connector; empty otherwise.
    QVector<qint64> linkPath(const QList<ILink *> &links) const;
    IRouting *addRouting(qint64 decisionPointId, const QVector<qint64> &linkIds);
    // Those of the lane connectors in connectors that lead from one of the
    // links to the next.
    QVector<qint64> fittingLaneChoice(const QVector<qint64> &linkIds, const QVector<qint64> &laneConnectorIds) const;
    // The line's record with the station's stop changed by `change`
    // (false when it refuses); false without such a line or station. The
    // network's reason for refusing the changed line goes to the log.
    bool changeBusLine(IBusLine *line, IBusStation *station,
                       const std::function<bool(TROVA_NET::RoadBusLine &, qint64 stationId)> &change);
    // The open network and its interface objects; null without one.
    TROVA_NET::RoadNet *network() const;
    TROVA_NET::RoadNetInterfaces *interfaces() const;
    // What `ask` gets from the objects; nothing (null, an empty list)
    // without them, as without a network.
    template<typename Objects, typename Ask>
    static auto fromObjects(Objects *objects, Ask ask)
    {
        return objects ? ask(*objects) : decltype(ask(*objects))();
    }
    // Redraws the network after a change, unless an import is under way.
    void changed();
    // After a removal: scripts' objects of what went refuse further use
    // (RuntimeError), then as changed().
    void removed();
    // The grid of the open network, built with the last width (25 m at
    // first) when the network changed since.
    TROVA_NET::NetGrid *grid();
    QList<ISection *> sectionsAround(QPointF point, int cellCount, UnitOfMeasure unit);
    // The network's model of a link it holds; null for another.
    TROVA_NET::RoadLink *heldLink(ILink *link) const;
    // The link, given the heights of the points (removed, null, when they
    // do not fit it); null stays null.
    ILink *raised(ILink *link, const QList<QVector3D> &points, UnitOfMeasure unit);
    ILink *makeLink(const QList<QPointF> &centerPoints, const QList<qreal> &laneWidths, const QString &name,
                    UnitOfMeasure unit);
    QJsonObject sceneSettings() const;
    void setSceneSetting(const QString &key, const QJsonValue &value);
    // A member of the network's other attributes; empty without a network.
    QJsonObject keptObject(const QString &key) const;
    void keepObject(const QString &key, const QJsonObject &object);
    bool assignTurningFlows(const QList<Online::Junction::FlowTimeInterval> &kept);
    // The last headless run, run again when the network changed since or
    // it is shorter than `durationSec`; null without a network.
    const HostNetRun *lastRun(double durationSec);

    QPointer<HostMainWindow> mWindow;
    bool mImporting = false;
    HostScreenRecorder mRecorder;
    // The grid, the network it was built for and whether it is out of date.
    std::unique_ptr<TROVA_NET::NetGrid> mGrid;
    const TROVA_NET::RoadNetInterfaces *mGridInterfaces = nullptr;
    qreal mGridWidth = 25;
    bool mGridStale = true;
    // The last headless run and the network it ran.
    std::unique_ptr<HostNetRun> mRun;
    const TROVA_NET::RoadNetInterfaces *mRunInterfaces = nullptr;
    bool mRunStale = true;
};
