#pragma once

#include <Online/DynaAccidentZoneIntervalParam.h>
#include <Online/DynaReconstructionParam.h>
#include <Online/SignalPhaseColor.h>
#include <TrovaEnums.h>

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVariant>

class IAccidentZone;
class IAccidentZoneInterval;
class ILaneObject;
class IReconstruction;
class IRoadWorkZone;
class ISignalLamp;
class ISignalPhase;
class ISignalPlan;
class IVehicleDrivInfoCollector;
class IVehicleTravelDetector;
class QObject;

// What the host does with signal-control, detector and zone objects, which
// may be Python's: it calls their virtuals, on the calling thread or on a
// native thread of its own.
class ProbeControlHost
{
public:
    static Online::SignalPhaseColor phaseColor(ISignalPhase *phase);
    static ISignalPlan *signalPlanOf(ISignalPhase *phase);
    // The colours and intervals of the phase's colour list, in turn.
    static QVariantList listColor(ISignalPhase *phase);
    static QPointF centerPoint(ISignalLamp *lamp);
    static void setDistToStart(ISignalLamp *lamp, qreal dist, UnitOfMeasure unit);

    // Sends the plan a QEvent of that type; what its event() answered.
    static bool sendEvent(ISignalPlan *plan, int type);
    // The plan as Qt hands it out: a plain QObject pointer.
    static QObject *asQObject(ISignalPlan *plan);
    // The class name of the plan's meta-object and whether it casts to a
    // QObject of that name, asked on a native thread.
    static QString metaObjectFromThread(ISignalPlan *plan);
    // The same, on the thread of the probe's running simulation (empty
    // without one).
    static QString metaObjectOnSimulationThread(ISignalPlan *plan);
    // Emits the plan's planChanged() on a native thread.
    static void emitPlanChangedFromThread(ISignalPlan *plan);

    static QString collName(IVehicleDrivInfoCollector *collector);
    static QPointF point(IVehicleDrivInfoCollector *collector, UnitOfMeasure unit);
    static bool isStartDetector(IVehicleTravelDetector *detector);
    static QPolygonF polygon_endDetector(IVehicleTravelDetector *detector);

    static qreal location(IRoadWorkZone *zone, UnitOfMeasure unit);
    static qreal locationFromThread(IRoadWorkZone *zone, UnitOfMeasure unit);
    static int laneObjectCount(IRoadWorkZone *zone);
    // The intervals' ids after the host asked for the interval: the zone
    // hands it out, and the host keeps only the pointer.
    static IAccidentZoneInterval *addAccidentZoneInterval(IAccidentZone *zone,
                                                          const Online::DynaAccidentZoneIntervalParam &param);
    static IAccidentZoneInterval *findAccidentZoneIntervalById(IAccidentZone *zone, long id);
    // What the host reads of an interval it holds.
    static long intervalId(IAccidentZoneInterval *interval);
    static Online::DynaReconstructionParam dynaReconstructionParam(IReconstruction *reconstruction);
    static int borrowedNum(IReconstruction *reconstruction);
};
