/*
 * Calls members of signal, detector and zone objects through their C++ interfaces, so that an
 * override, wherever it is implemented, is reached as host code would reach it. Most functions
 * forward one call on the caller's thread. The thread variants run the same call through
 * onNativeThread or runOnSimulationThread and bring the answer back, which allows results from
 * different threads to be compared.
 */
#include "ProbeControlHost.h"

#include "ProbeRuns.h"
#include "ProbeThreads.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <IAccidentZone.h>
#include <IAccidentZoneInterval.h>
#include <IReconstruction.h>
#include <IRoadWorkZone.h>
#include <ISignalLamp.h>
#include <ISignalPhase.h>
#include <ISignalPlan.h>
#include <IVehicleDrivInfoCollector.h>
#include <IVehicleTravelDetector.h>

Online::SignalPhaseColor ProbeControlHost::phaseColor(ISignalPhase *phase)
{
    return phase->phaseColor();
}

ISignalPlan *ProbeControlHost::signalPlanOf(ISignalPhase *phase)
{
    return phase->signalPlan();
}

QVariantList ProbeControlHost::listColor(ISignalPhase *phase)
{
    // Flattened into pairs, so two intervals a for 30 and b for 3 give a, 30, b, 3, twice as many
    // entries as intervals.
    QVariantList colours;
    for (const Online::ColorInterval &interval : phase->listColor())
        colours << interval.color << interval.interval;
    return colours;
}

QPointF ProbeControlHost::centerPoint(ISignalLamp *lamp)
{
    return lamp->centerPoint();
}

void ProbeControlHost::setDistToStart(ISignalLamp *lamp, qreal dist, UnitOfMeasure unit)
{
    lamp->setDistToStart(dist, unit);
}

bool ProbeControlHost::sendEvent(ISignalPlan *plan, int type)
{
    QEvent event{QEvent::Type(type)};
    // Calls event() directly, not through QCoreApplication, so event filters installed on the plan
    // do not see it. The event is a local and ends with this call.
    return plan->event(&event);
}

QObject *ProbeControlHost::asQObject(ISignalPlan *plan)
{
    return plan;
}

namespace {

// Asks for the name first, then casts to that same name, so the two virtual answers are checked
// against each other. A match for ISignalPlan reads "ISignalPlan true".
QString metaObjectOf(ISignalPlan *plan)
{
    const char *name = plan->metaObject()->className();
    const bool casts = plan->qt_metacast(name) != nullptr;
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(name),
                                       casts ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

QString ProbeControlHost::metaObjectFromThread(ISignalPlan *plan)
{
    return onNativeThread<QString>([plan] { return metaObjectOf(plan); });
}

QString ProbeControlHost::metaObjectOnSimulationThread(ISignalPlan *plan)
{
    QString answer;
    // The lambda writes to a local by reference, so this relies on the call returning after the
    // lambda is done.
    runOnSimulationThread([&] { answer = metaObjectOf(plan); });
    return answer;
}

void ProbeControlHost::emitPlanChangedFromThread(ISignalPlan *plan)
{
    onNativeThread<bool>([plan] {
        // With automatic connections Qt compares threads at the emit, so a receiver living in
        // another thread gets the signal queued and needs its event loop to run.
        emit plan->planChanged();
        // onNativeThread is instantiated for bool here; the value carries no meaning and is
        // dropped.
        return true;
    });
}

QString ProbeControlHost::collName(IVehicleDrivInfoCollector *collector)
{
    return collector->collName();
}

QPointF ProbeControlHost::point(IVehicleDrivInfoCollector *collector, UnitOfMeasure unit)
{
    return collector->point(unit);
}

bool ProbeControlHost::isStartDetector(IVehicleTravelDetector *detector)
{
    return detector->isStartDetector();
}

QPolygonF ProbeControlHost::polygon_endDetector(IVehicleTravelDetector *detector)
{
    return detector->polygon_endDetector();
}

qreal ProbeControlHost::location(IRoadWorkZone *zone, UnitOfMeasure unit)
{
    return zone->location(unit);
}

qreal ProbeControlHost::locationFromThread(IRoadWorkZone *zone, UnitOfMeasure unit)
{
    return onNativeThread<qreal>([zone, unit] { return zone->location(unit); });
}

int ProbeControlHost::laneObjectCount(IRoadWorkZone *zone)
{
    return zone->laneObjects().size();
}

IAccidentZoneInterval *ProbeControlHost::addAccidentZoneInterval(IAccidentZone *zone,
                                                                 const Online::DynaAccidentZoneIntervalParam &param)
{
    return zone->addAccidentZoneInterval(param);
}

IAccidentZoneInterval *ProbeControlHost::findAccidentZoneIntervalById(IAccidentZone *zone, long id)
{
    return zone->findAccidentZoneIntervalById(id);
}

long ProbeControlHost::intervalId(IAccidentZoneInterval *interval)
{
    return interval->intervalId();
}

// Returned by value, so the caller's copy does not depend on the reconstruction afterwards.
Online::DynaReconstructionParam ProbeControlHost::dynaReconstructionParam(IReconstruction *reconstruction)
{
    return reconstruction->dynaReconstructionParam();
}

int ProbeControlHost::borrowedNum(IReconstruction *reconstruction)
{
    return reconstruction->borrowedNum();
}
