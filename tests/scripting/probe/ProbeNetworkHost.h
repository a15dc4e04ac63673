#pragma once

#include <TrovaEnums.h>
#include <_LaneLimitChange.h>

#include <sbkpython.h>

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVector>

class IConnector;
class IConnectorArea;
class ILane;
class ILaneConnector;
class ILaneObject;
class ILink;
class IRoadNet;
class IRouting;
class ISection;

// What the host does with network objects, which may be Python's: it calls
// their virtuals, on the calling thread or on a native thread of its own.
class ProbeNetworkHost
{
public:
    static QString netName(IRoadNet *net);
    static QPointF centerPoint(IRoadNet *net, UnitOfMeasure unit);
    // Calls netName() that many times; the last answer.
    static QString netNameTimes(IRoadNet *net, int times);
    // The same, on one new native thread.
    static QString netNameTimesFromThread(IRoadNet *net, int times);
    // Calls the Python method of that name that many times, as bare C
    // calls; whether every call succeeded.
    static bool callMethodTimes(PyObject *object, const QString &name, int times);
    // How many Python thread states the interpreter has.
    static int pythonThreadStates();

    static qreal length(ISection *section, UnitOfMeasure unit);
    static bool isLink(ISection *section);
    static QString name(ISection *section);
    static QString nameFromThread(ISection *section);
    static void setOtherAttr(ISection *section, const QJsonObject &attr);
    static ILink *castToLink(ISection *section);
    static QList<QPointF> centerBreakPoints(ISection *section);

    static qreal width(ILane *lane);
    static qreal widthFromThread(ILane *lane);
    static bool emergencyLane(ILane *lane);
    static QVector<QList<QPointF>> limitChangeBreakPoints(ILane *lane);
    static _LaneLimitChange addLimitChange(ILane *lane, const _LaneLimitChange &change);
    static ILane *castToLane(ILaneObject *laneObject);
    static ILane *fromLane(ILaneConnector *laneConnector);
    // What getPointByDist() answers and writes into a point at (0, 0).
    static QVariantList pointByDist(ILaneObject *laneObject, qreal dist);

    static long routingId(IRouting *routing);
    static qreal currRatio(IRouting *routing);
    static bool contain(IRouting *routing, ISection *road);
    static ISection *nextRoad(IRouting *routing, ISection *road);

    static QPointF areaCenter(IConnectorArea *area);
};
