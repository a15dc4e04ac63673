#pragma once

#include <QList>
#include <QString>

#include <Online/VehiInfoAggregated.h>
#include <Online/VehiInfoCollected.h>
#include <Online/VehiQueueAggregated.h>
#include <Online/VehiQueueCounted.h>
#include <Online/VehiTravelAggregated.h>
#include <Online/VehiTravelDetected.h>

class IAccidentZone;
class ILimitedZone;
class IReconstruction;
class IRoadWorkZone;
class ISignalController;
class ISignalLamp;
class ISignalPlan;
class IVehicleDrivInfoCollector;
class IVehicleQueueCounter;
class IVehicleTravelDetector;
class QObject;

// The signal control, detectors and zones of the probe's networks as the
// host hands them out, until the host's network interface does: those of
// the open network (ProbeNetwork), or with `ofRun` those of the network of
// the last run (ProbeSimulation); and what the run's detectors measured.
class ProbeControl
{
public:
    // Adds to the open network what trova-sample-net --plan --detectors
    // --zones adds.
    static void addControl();

    static QList<ISignalController *> signalControllers(bool ofRun);
    static QList<ISignalPlan *> signalPlans(bool ofRun);
    static QList<ISignalLamp *> signalLamps(bool ofRun);
    static QList<IVehicleDrivInfoCollector *> collectors(bool ofRun);
    static QList<IVehicleQueueCounter *> queueCounters(bool ofRun);
    static QList<IVehicleTravelDetector *> travelDetectors(bool ofRun);
    static QList<IRoadWorkZone *> roadWorkZones(bool ofRun);
    static QList<IAccidentZone *> accidentZones(bool ofRun);
    static QList<ILimitedZone *> limitedZones(bool ofRun);
    static QList<IReconstruction *> reconstructions(bool ofRun);
    // The open network's plan as Qt hands QObjects out.
    static QObject *signalPlanAsQObject(long id);

    // Removes the record ("collector", "accidentZone", "signalPlan") from
    // the open network; false when there is none.
    static bool remove(const QString &kind, long id);
    // Closes the open network: every object it handed out retires.
    static void closeNetwork();

    // What the run's detectors measured so far.
    static QList<Online::VehiInfoCollected> collected();
    static QList<Online::VehiInfoAggregated> collectedAggregates();
    static QList<Online::VehiQueueCounted> queueCounted();
    static QList<Online::VehiQueueAggregated> queueAggregates();
    static QList<Online::VehiTravelDetected> travelled();
    static QList<Online::VehiTravelAggregated> travelAggregates();
};
