/*
 * Calls network objects from the C++ side: most functions forward their arguments to a single
 * virtual and hand its answer back unchanged. The FromThread variants make the same calls through
 * onNativeThread(), while callMethodTimes() goes through the Python C API instead of a virtual.
 * pythonThreadStates() gives a number that can be compared before and after threaded calls.
 * Nothing is kept between calls, and the object pointers are dereferenced directly, so they must
 * not be null.
 */
#include "ProbeNetworkHost.h"

#include "ProbeThreads.h"

#include <IConnectorArea.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <IRoadNet.h>
#include <IRouting.h>

QString ProbeNetworkHost::netName(IRoadNet *net)
{
    return net->netName();
}

QPointF ProbeNetworkHost::centerPoint(IRoadNet *net, UnitOfMeasure unit)
{
    return net->centerPoint(unit);
}

// Each round overwrites the answer, so the last one survives; with times at 0 or below nothing is
// called and the result is a null string.
QString ProbeNetworkHost::netNameTimes(IRoadNet *net, int times)
{
    QString answer;
    for (int i = 0; i < times; ++i)
        answer = net->netName();
    return answer;
}

QString ProbeNetworkHost::netNameTimesFromThread(IRoadNet *net, int times)
{
    return onNativeThread<QString>([net, times] { return netNameTimes(net, times); });
}

bool ProbeNetworkHost::callMethodTimes(PyObject *object, const QString &name, int times)
{
    // Held in a variable because constData() points into these bytes on every round.
    const QByteArray method = name.toUtf8();
    for (int i = 0; i < times; ++i) {
        // The null format means a call without arguments. The result is a new reference, which has
        // to be released in each round or the objects pile up.
        PyObject *result = PyObject_CallMethod(object, method.constData(), nullptr);
        // A null result means the call raised: the remaining rounds are skipped and the Python
        // exception stays set.
        if (!result)
            return false;
        Py_DECREF(result);
    }
    return true;
}

int ProbeNetworkHost::pythonThreadStates()
{
    // The caller must hold the interpreter lock, since PyInterpreterState_Get() needs a current
    // thread state.
    int count = 0;
    for (PyThreadState *state = PyInterpreterState_ThreadHead(PyInterpreterState_Get()); state;
         state = PyThreadState_Next(state))
        ++count;
    return count;
}

qreal ProbeNetworkHost::length(ISection *section, UnitOfMeasure unit)
{
    return section->length(unit);
}

bool ProbeNetworkHost::isLink(ISection *section)
{
    return section->isLink();
}

QString ProbeNetworkHost::name(ISection *section)
{
    return section->name();
}

QString ProbeNetworkHost::nameFromThread(ISection *section)
{
    return onNativeThread<QString>([section] { return section->name(); });
}

void ProbeNetworkHost::setOtherAttr(ISection *section, const QJsonObject &attr)
{
    section->setOtherAttr(attr);
}

ILink *ProbeNetworkHost::castToLink(ISection *section)
{
    return section->castToLink();
}

QList<QPointF> ProbeNetworkHost::centerBreakPoints(ISection *section)
{
    return section->centerBreakPoints();
}

qreal ProbeNetworkHost::width(ILane *lane)
{
    return lane->width();
}

qreal ProbeNetworkHost::widthFromThread(ILane *lane)
{
    return onNativeThread<qreal>([lane] { return lane->width(); });
}

bool ProbeNetworkHost::emergencyLane(ILane *lane)
{
    return lane->emergencyLane();
}

QVector<QList<QPointF>> ProbeNetworkHost::limitChangeBreakPoints(ILane *lane)
{
    return lane->getLimitChangeBreakPointVec();
}

_LaneLimitChange ProbeNetworkHost::addLimitChange(ILane *lane, const _LaneLimitChange &change)
{
    return lane->addLimitChange(change);
}

ILane *ProbeNetworkHost::castToLane(ILaneObject *laneObject)
{
    return laneObject->castToLane();
}

ILane *ProbeNetworkHost::fromLane(ILaneConnector *laneConnector)
{
    return laneConnector->fromLane();
}

QVariantList ProbeNetworkHost::pointByDist(ILaneObject *laneObject, qreal dist)
{
    QPointF point;
    // The call has to finish before the list is built, because it fills in the point; if it leaves
    // the point alone, the second entry is (0, 0).
    const bool found = laneObject->getPointByDist(dist, point);
    return {found, point};
}

long ProbeNetworkHost::routingId(IRouting *routing)
{
    return routing->id();
}

qreal ProbeNetworkHost::currRatio(IRouting *routing)
{
    return routing->currRatio();
}

bool ProbeNetworkHost::contain(IRouting *routing, ISection *road)
{
    return routing->contain(road);
}

ISection *ProbeNetworkHost::nextRoad(IRouting *routing, ISection *road)
{
    return routing->nextRoad(road);
}

QPointF ProbeNetworkHost::areaCenter(IConnectorArea *area)
{
    return area->centerPoint();
}
