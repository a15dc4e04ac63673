#pragma once

#include "HostNetRun.h"
#include "HostScreenRecorder.h"
#include "TROVA_WIN.h"

#include <QPointer>

#include <NetInterface.h>
#include <functional>
#include <memory>

class HostMainWindow;
namespace TROVA_NET {
class NetGrid;
struct RoadBusLine;
class RoadLink;
class RoadNet;
class RoadNetInterfaces;
} // namespace TROVA_NET

// The window's network as scripts reach it (HostRootInterface): its file,
// its attributes and the scene and view it is drawn in
// (HostNetInterface.cpp); the grid, links, lanes and connectors
// (HostNetRoads.cpp, HostNetShapes.cpp); removals, routings, decision and
// dispatch points and vehicle types (HostNetTraffic.cpp); bus lines and
// stations (HostNetBus.cpp); junctions and turning paths
// (HostNetPaths.cpp); turning flows (HostNetFlows.cpp) and emissions
// (HostNetEmissions.cpp), both from a headless run of the network. It hands out the network's interface objects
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

private:
    // The ids of the links, when each is the network's and leads to the
    // next through a connector; empty otherwise.
    QVector<qint64> linkPath(const QList<ILink *> &links) const;
    IRouting *addRouting(qint64 decisionPointId, const QVector<qint64> &linkIds);
    // Those of the lane connectors in connectors that lead from one of the
    // links to the next.
    QVector<qint64> fittingLaneChoice(const QVector<qint64> &linkIds, const QVector<qint64> &laneConnectorIds) const;
    // The line's record with the station's stop changed by `change`
    // (false when it refuses); false without such a line or station.
    bool changeBusLine(IBusLine *line, IBusStation *station,
                       const std::function<bool(TROVA_NET::RoadBusLine &, qint64 stationId)> &change);
    // The open network and its interface objects; null without one.
    TROVA_NET::RoadNet *network() const;
    TROVA_NET::RoadNetInterfaces *interfaces() const;
    // Redraws the network after a change, unless an import is under way.
    void changed();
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
