#pragma once

#include <QList>
#include <QString>

class IBusLine;
class IBusStation;
class IConnector;
class IConnectorArea;
class IDecisionPoint;
class IDispatchPoint;
class IGuidArrow;
class IJunction;
class ILane;
class ILaneConnector;
class ILaneObject;
class ILink;
class IReduceSpeedArea;
class IRoadNet;
class IRouting;
class ISection;

// A reference network (TROVA_NET) that the tests open, and its objects as
// the host hands them out. Opening another leaves the one before alive, so
// that what Python still holds of it stays valid.
class ProbeNetwork
{
public:
    // Opens the .trova file; the reason it cannot, or an empty text.
    static QString open(const QString &path);
    // Makes a sample network of that kind (as trova-sample-net does).
    static bool openSample(const QString &kind);
    // Saves the open network; the reason it cannot, or an empty text.
    static QString save(const QString &path);

    static IRoadNet *attributes();
    static QList<ILink *> links();
    static QList<IConnector *> connectors();
    static QList<IRouting *> routings();
    static QList<IConnectorArea *> connectorAreas();
    static QList<IJunction *> junctions();
    static IJunction *junction(long id);
    static ILink *link(long id);
    static IConnector *connector(long id);
    static ILane *lane(long id);
    static ILaneConnector *laneConnector(long id);

    // Objects handed out as their base type.
    static ISection *linkAsSection(long id);
    static ISection *connectorAsSection(long id);
    static ILaneObject *laneAsLaneObject(long id);
    static ILaneObject *laneConnectorAsLaneObject(long id);

    // Adds a routing through the links, chosen by that ratio at a decision
    // point at the start of the first link (one per link).
    static IRouting *addRouting(const QList<long> &linkIds, double ratio);

    // Places the sample bus line, decision point, guide arrows, dispatch
    // points and reduce-speed area (as trova-sample-net --facilities does).
    static void addFacilities();
    static QList<IBusLine *> busLines();
    static QList<IBusStation *> busStations();
    static QList<IDecisionPoint *> decisionPoints();
    static QList<IDispatchPoint *> dispatchPoints();
    static QList<IGuidArrow *> guideArrows();
    static QList<IReduceSpeedArea *> reduceSpeedAreas();
    static IBusLine *busLine(long id);
    static IBusStation *busStation(long id);
    static IDecisionPoint *decisionPoint(long id);
    static IDispatchPoint *dispatchPoint(long id);
    static IGuidArrow *guideArrow(long id);
    static IReduceSpeedArea *reduceSpeedArea(long id);
};
