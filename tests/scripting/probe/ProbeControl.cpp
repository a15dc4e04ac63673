/*
 * Reads control objects and detector measurements from one of two networks, the open one or that
 * of the last run, and edits the open one. The list getters share one path: objectsOf picks the
 * network and listOf calls the given member on it. Measurements take another path through
 * detected, which copies a record list out of the run while the interpreter lock is released.
 */
#include "ProbeControl.h"

#include "ProbeNetworks.h"
#include "ProbeRuns.h"

#include <ISignalPlan.h>
#include <NetControlObjects.h>
#include <RoadNetSamples.h>
#include <Simulation.h>
#include <sbkpython.h>

namespace {

// The open network gives a non-null result, whereas runObjects() may return null, which is passed
// on for listOf to handle.
TROVA_NET::NetControlObjects *objectsOf(bool ofRun)
{
    TROVA_NET::RoadNetInterfaces *interfaces = ofRun ? runObjects() : &openNetwork().interfaces;
    return interfaces ? &interfaces->control() : nullptr;
}

// The list `list` of the objects, or none without them.
template<typename List>
auto listOf(bool ofRun, List list) -> decltype((objectsOf(ofRun)->*list)())
{
    TROVA_NET::NetControlObjects *objects = objectsOf(ofRun);
    return objects ? (objects->*list)() : decltype((objects->*list)())();
}

template<typename Records>
Records detected(Records TROVA_MODEL::SimulationDetections::*records)
{
    // Declared ahead of the macro because Py_BEGIN_ALLOW_THREADS opens a brace scope that
    // Py_END_ALLOW_THREADS closes. It stays empty if the callback is not run.
    Records result;
    // The run's thread takes the interpreter lock to retire vehicles' objects.
    Py_BEGIN_ALLOW_THREADS readRun([&](const TROVA_MODEL::Simulation &run) { result = run.detections().*records; });
    // The return must follow the macro, which takes the lock back. Leaving from inside the block
    // would return to Python code without it.
    Py_END_ALLOW_THREADS return result;
}

} // namespace

void ProbeControl::addControl()
{
    TROVA_NET::RoadNet &net = openNetwork().net;
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addDetectors(net);
    TROVA_NET::RoadNetSamples::addZones(net);
}

QList<ISignalController *> ProbeControl::signalControllers(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::signalControllers);
}

QList<ISignalPlan *> ProbeControl::signalPlans(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::signalPlans);
}

QList<ISignalLamp *> ProbeControl::signalLamps(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::signalLamps);
}

QList<IVehicleDrivInfoCollector *> ProbeControl::collectors(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::collectors);
}

QList<IVehicleQueueCounter *> ProbeControl::queueCounters(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::queueCounters);
}

QList<IVehicleTravelDetector *> ProbeControl::travelDetectors(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::travelDetectors);
}

QList<IRoadWorkZone *> ProbeControl::roadWorkZones(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::roadWorkZones);
}

QList<IAccidentZone *> ProbeControl::accidentZones(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::accidentZones);
}

QList<ILimitedZone *> ProbeControl::limitedZones(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::limitedZones);
}

QList<IReconstruction *> ProbeControl::reconstructions(bool ofRun)
{
    return listOf(ofRun, &TROVA_NET::NetControlObjects::reconstructions);
}

QObject *ProbeControl::signalPlanAsQObject(long id)
{
    return openNetwork().interfaces.control().signalPlan(id);
}

bool ProbeControl::remove(const QString &kind, long id)
{
    TROVA_NET::RoadNet &net = openNetwork().net;
    if (kind == QLatin1String("collector"))
        return net.removeCollector(id);
    if (kind == QLatin1String("accidentZone"))
        return net.removeAccidentZone(id);
    // An unknown kind ends here as false, the same answer as a missing id: "queueCounter" with id
    // 1 removes nothing.
    return kind == QLatin1String("signalPlan") && net.removeSignalPlan(id);
}

void ProbeControl::closeNetwork()
{
    closeOpenNetwork();
}

QList<Online::VehiInfoCollected> ProbeControl::collected()
{
    return detected(&TROVA_MODEL::SimulationDetections::collected);
}

QList<Online::VehiInfoAggregated> ProbeControl::collectedAggregates()
{
    return detected(&TROVA_MODEL::SimulationDetections::collectedAggregates);
}

QList<Online::VehiQueueCounted> ProbeControl::queueCounted()
{
    return detected(&TROVA_MODEL::SimulationDetections::queueCounted);
}

QList<Online::VehiQueueAggregated> ProbeControl::queueAggregates()
{
    return detected(&TROVA_MODEL::SimulationDetections::queueAggregates);
}

QList<Online::VehiTravelDetected> ProbeControl::travelled()
{
    return detected(&TROVA_MODEL::SimulationDetections::travelled);
}

QList<Online::VehiTravelAggregated> ProbeControl::travelAggregates()
{
    return detected(&TROVA_MODEL::SimulationDetections::travelAggregates);
}
