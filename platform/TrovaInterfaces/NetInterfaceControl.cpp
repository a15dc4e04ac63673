/*
 * Gives fixed neutral answers to queries and edits, with no work behind them. Each body either
 * returns a constant (zero, false, a null pointer or an empty brace value) or does nothing at all.
 * The parameters are unnamed because no body reads them, so the answer is the same whatever the
 * caller passes. No member or global is read or written, which means the calls depend on no order
 * and a create call has no effect on a later find or list call. The answers agree with one
 * another: counts are 0, lists are empty and lookups find nothing.
 */
#include "NetInterface.h"

// What a network interface that holds no network answers: signal control,
// tolls and parking, detectors, zones and scene objects.

int NetInterface::signalLampCount()
{
    // Must stay in step with the id list and the pointer list below. With a count of 0 and two
    // empty lists, a loop over i < count makes no pass and never indexes into either list.
    return 0;
}

QList<long> NetInterface::signalLampIds()
{
    // Empty braces build a new empty QList for the caller. It is returned by value, so whatever
    // the caller appends to it does not show up in the next call.
    return {};
}

QList<ISignalLamp *> NetInterface::signalLamps()
{
    return {};
}

// Null is the only result here, whatever the id, so a caller has to test the pointer before using
// it. No id is reserved or treated as invalid.
ISignalLamp *NetInterface::findSignalLamp(long)
{
    return nullptr;
}

ISignalPhase *NetInterface::findSignalPhase(long)
{
    return nullptr;
}

int NetInterface::signalControllerCount()
{
    return 0;
}

QList<long> NetInterface::signalControllerIds()
{
    return {};
}

QList<ISignalController *> NetInterface::signalControllers()
{
    return {};
}

ISignalController *NetInterface::findSignalControllerById(long)
{
    return nullptr;
}

// Gives the same null as the lookup by id, so a caller that tries the id first and then falls back
// to the name still ends with null. An empty name is not a special case.
ISignalController *NetInterface::findSignalControllerByName(QString)
{
    return nullptr;
}

int NetInterface::signalPlanCount()
{
    return 0;
}

QList<long> NetInterface::signalPlanIds()
{
    return {};
}

QList<ISignalPlan *> NetInterface::signalPlans()
{
    return {};
}

ISignalPlan *NetInterface::findSignalPlanById(long)
{
    return nullptr;
}

ISignalPlan *NetInterface::findSignalPlanByName(QString)
{
    return nullptr;
}

QList<IVehicleDrivInfoCollector *> NetInterface::vehiInfoCollectors()
{
    return {};
}

IVehicleDrivInfoCollector *NetInterface::findVehiInfoCollector(long)
{
    return nullptr;
}

QList<IVehicleQueueCounter *> NetInterface::vehiQueueCounters()
{
    return {};
}

IVehicleQueueCounter *NetInterface::findVehiQueueCounter(long)
{
    return nullptr;
}

QList<IVehicleTravelDetector *> NetInterface::vehiTravelDetectors()
{
    return {};
}

IVehicleTravelDetector *NetInterface::findVehiTravelDetector(long)
{
    return nullptr;
}

// The lane pointer is not dereferenced, and neither the distance nor the unit is checked or
// converted. Null therefore says nothing about whether the arguments were valid; a position of 5
// and one of -5 get the same answer.
IVehicleDrivInfoCollector *NetInterface::createVehiCollectorOnLink(ILane *, qreal, UnitOfMeasure)
{
    return nullptr;
}

IVehicleDrivInfoCollector *NetInterface::createVehiCollectorOnConnector(ILaneConnector *, qreal, UnitOfMeasure)
{
    return nullptr;
}

// False reports that nothing was removed. The pointer is neither read nor deleted, so whoever
// owned the object before the call still owns it afterwards.
bool NetInterface::removeVehiCollector(IVehicleDrivInfoCollector *)
{
    return false;
}

IVehicleQueueCounter *NetInterface::createVehiQueueCounterOnLink(ILane *, qreal, UnitOfMeasure)
{
    return nullptr;
}

IVehicleQueueCounter *NetInterface::createVehiQueueCounterOnConnector(ILaneConnector *, qreal, UnitOfMeasure)
{
    return nullptr;
}

// This call and its three siblings report their result as a list, so "nothing created" is an empty
// list and not a null pointer. Callers need to test isEmpty() before taking first(), which
// requires at least one element.
QList<IVehicleTravelDetector *> NetInterface::createVehicleTravelDetector_link2link(ILink *, ILink *, qreal, qreal,
                                                                                    UnitOfMeasure)
{
    return {};
}

QList<IVehicleTravelDetector *> NetInterface::createVehicleTravelDetector_link2conn(ILink *, ILaneConnector *, qreal,
                                                                                    qreal, UnitOfMeasure)
{
    return {};
}

QList<IVehicleTravelDetector *> NetInterface::createVehicleTravelDetector_conn2link(ILaneConnector *, ILink *, qreal,
                                                                                    qreal, UnitOfMeasure)
{
    return {};
}

QList<IVehicleTravelDetector *> NetInterface::createVehicleTravelDetector_conn2conn(ILaneConnector *, ILaneConnector *,
                                                                                    qreal, qreal, UnitOfMeasure)
{
    return {};
}

// The name and the colour intervals are taken by value, so they exist only for the length of the
// call and are dropped on return. Nothing is attached to the plan, whose pointer is not touched.
ISignalPhase *NetInterface::createSignalPlanSignalPhase(ISignalPlan *, QString, QList<Online::ColorInterval>)
{
    return nullptr;
}

// Returns void, so unlike the bool removals it gives the caller no sign that nothing happened. The
// plan is left exactly as it was.
void NetInterface::removeSignalPhase(ISignalPlan *, long) { }

ISignalLamp *NetInterface::createSignalLamp(ISignalPhase *, QString, long, long, qreal)
{
    return nullptr;
}

bool NetInterface::removeSignalLamp(ISignalLamp *)
{
    return false;
}

ISignalLamp *NetInterface::createTrafficSignalLamp(ISignalController *, QString, long, long, qreal)
{
    return nullptr;
}

ISignalController *NetInterface::createSignalController(QString)
{
    return nullptr;
}

ISignalPlan *NetInterface::createSignalPlan(ISignalController *, QString, int, int, int, int)
{
    return nullptr;
}

void NetInterface::removeSignalPhaseFromLamp(int, ISignalLamp *) { }

// No link between phase and lamp is recorded, so calling this twice, or removing a phase that was
// never added, makes no difference. The lamp object is not modified.
void NetInterface::addSignalPhaseToLamp(int, ISignalLamp *) { }

void NetInterface::transferSignalPhase(ISignalPhase *, ISignalPhase *, ISignalLamp *) { }

IReduceSpeedArea *NetInterface::createReduceSpeedArea(Online::DynaReduceSpeedAreaParam)
{
    return nullptr;
}

void NetInterface::removeReduceSpeedArea(IReduceSpeedArea *) { }

// False means no area was changed. An update does not fall back to creating one, so the list of
// areas is still empty afterwards.
bool NetInterface::updateReduceSpeedArea(Online::DynaReduceSpeedAreaParam)
{
    return false;
}

QList<IReduceSpeedArea *> NetInterface::reduceSpeedAreas()
{
    return {};
}

IReduceSpeedArea *NetInterface::findReduceSpeedArea(long)
{
    return nullptr;
}

IRoadWorkZone *NetInterface::createRoadWorkZone(Online::DynaRoadWorkZoneParam, UnitOfMeasure)
{
    return nullptr;
}

bool NetInterface::updateRoadWorkZone(Online::DynaRoadWorkZoneParam, UnitOfMeasure)
{
    return false;
}

void NetInterface::removeRoadWorkZone(IRoadWorkZone *) { }

QList<IRoadWorkZone *> NetInterface::roadWorkZones()
{
    return {};
}

IRoadWorkZone *NetInterface::findRoadWorkZone(long)
{
    return nullptr;
}

IAccidentZone *NetInterface::createAccidentZone(Online::DynaAccidentZoneParam)
{
    return nullptr;
}

void NetInterface::removeAccidentZone(IAccidentZone *) { }

bool NetInterface::updateAccidentZone(Online::DynaAccidentZoneParam)
{
    return false;
}

QList<IAccidentZone *> NetInterface::accidentZones()
{
    return {};
}

IAccidentZone *NetInterface::findAccidentZone(long)
{
    return nullptr;
}

ILimitedZone *NetInterface::createLimitedZone(Online::DynaLimitedZoneParam, UnitOfMeasure)
{
    return nullptr;
}

bool NetInterface::updateLimitedZone(Online::DynaLimitedZoneParam, UnitOfMeasure)
{
    return false;
}

void NetInterface::removeLimitedZone(ILimitedZone *) { }

QList<ILimitedZone *> NetInterface::limitedZones()
{
    return {};
}

ILimitedZone *NetInterface::findLimitedZone(long)
{
    return nullptr;
}

IReconstruction *NetInterface::createReconstruction(Online::DynaReconstructionParam, UnitOfMeasure)
{
    return nullptr;
}

bool NetInterface::updateReconStruction(Online::DynaReconstructionParam, UnitOfMeasure)
{
    return false;
}

void NetInterface::removeReconstruction(IReconstruction *) { }

QList<IReconstruction *> NetInterface::reconstructions()
{
    return {};
}

IReconstruction *NetInterface::findReconstruction(long)
{
    return nullptr;
}

// The integer 0 converts to qreal 0.0. The return value carries no separate error mark, so a
// caller cannot tell this 0 from a computed length of zero, and should guard before dividing by
// it.
qreal NetInterface::reCalcPassagewayLength(Online::DynaReconstructionParam, UnitOfMeasure)
{
    return 0;
}

IWaypoint *NetInterface::createWaypoint(Online::DynaWaypointParam)
{
    return nullptr;
}

bool NetInterface::updateWaypoint(Online::DynaWaypointParam)
{
    return false;
}

QList<IWaypoint *> NetInterface::waypoints()
{
    return {};
}

IWaypoint *NetInterface::findWaypoint(long)
{
    return nullptr;
}

bool NetInterface::removeWaypoint(IWaypoint *)
{
    return false;
}

// The waypoint list is not walked, so an empty list, or one holding null entries, gives the same
// null. Ownership of the waypoints stays with the caller.
ISingleRouting *NetInterface::createSingleRouting(Online::DynaSingleRoutingParam, QList<IWaypoint *>)
{
    return nullptr;
}

bool NetInterface::updateSingleRouting(Online::DynaSingleRoutingParam)
{
    return false;
}

QList<ISingleRouting *> NetInterface::singleRoutings()
{
    return {};
}

ISingleRouting *NetInterface::findSingleRouting(long)
{
    return nullptr;
}

bool NetInterface::removeSingleRouting(ISingleRouting *)
{
    return false;
}

QList<ITollLane *> NetInterface::tollLanes()
{
    return {};
}

QList<ITollDecisionPoint *> NetInterface::tollDecisionPoints()
{
    return {};
}

QList<IParkingRegion *> NetInterface::parkingRegions()
{
    return {};
}

QList<IParkingDecisionPoint *> NetInterface::parkingDecisionPoints()
{
    return {};
}

ITollLane *NetInterface::findTollLane(long)
{
    return nullptr;
}

ITollDecisionPoint *NetInterface::findTollDecisionPoint(long)
{
    return nullptr;
}

IParkingRegion *NetInterface::findParkingRegion(long)
{
    return nullptr;
}

IParkingDecisionPoint *NetInterface::findParkingDecisionPoint(long)
{
    return nullptr;
}

ITollRouting *NetInterface::findTollRouing(long)
{
    return nullptr;
}

IParkingRouting *NetInterface::findParkingRouing(long)
{
    return nullptr;
}

void NetInterface::removeTollLane(ITollLane *) { }

void NetInterface::removeTollDecisionPoint(ITollDecisionPoint *) { }

void NetInterface::removeParkingRegion(IParkingRegion *) { }

void NetInterface::removeParkingDecisionPoint(IParkingDecisionPoint *) { }

void NetInterface::removeTollRouting(ITollRouting *) { }

void NetInterface::removeParkingRouting(IParkingRouting *) { }

// Takes an id where the overload-like call above takes a pointer, yet the effect is the same:
// none. No lookup is made, so an unknown id raises no error.
void NetInterface::removeTollLaneById(long) { }

void NetInterface::removeTollDecisionPointById(long) { }

void NetInterface::removeParkingRegionById(long) { }

void NetInterface::removeParkingDecisionPointById(long) { }

void NetInterface::removeTollRoutingById(long) { }

void NetInterface::removeParkingRoutingById(long) { }

ITollLane *NetInterface::createTollLane(const Online::TollStation::DynaTollLane &)
{
    return nullptr;
}

IParkingRegion *NetInterface::createParkingRegion(const Online::ParkingLot::DynaParkingRegion &)
{
    return nullptr;
}

// Reports through a pointer, unlike the updates that return bool. Null stands for "not updated"
// here, so the result has to be tested as a pointer and not used directly as the updated lane.
ITollLane *NetInterface::updateTollLane(const Online::TollStation::DynaTollLane &)
{
    return nullptr;
}

IParkingRegion *NetInterface::updateParkingRegion(const Online::ParkingLot::DynaParkingRegion &)
{
    return nullptr;
}

ITollDecisionPoint *NetInterface::createTollDecisionPoint(ILink *, qreal, QString)
{
    return nullptr;
}

ITollRouting *NetInterface::createTollRouting(ITollDecisionPoint *, ITollLane *)
{
    return nullptr;
}

IParkingDecisionPoint *NetInterface::createParkingDecisionPoint(ILink *, qreal, QString)
{
    return nullptr;
}

IParkingRouting *NetInterface::createParkingRouting(IParkingDecisionPoint *, IParkingRegion *)
{
    return nullptr;
}

QList<Online::TollStation::DynaTollParkingTimeDis> NetInterface::tollParkingTimeDis()
{
    return {};
}

// Returns an object by value, so there is no null to test. The result is one built from empty
// braces, not a copy of the argument, and a caller must not take it as an echo of what was passed
// in.
Online::TollStation::DynaTollParkingTimeDis NetInterface::createTollParkingTimeDis(
    const Online::TollStation::DynaTollParkingTimeDis &)
{
    return {};
}

void NetInterface::removeTollParkingTimeDis(long) { }

Online::TollStation::DynaTollParkingTimeDis NetInterface::updateTollParkingTimeDis(
    const Online::TollStation::DynaTollParkingTimeDis &)
{
    return {};
}

QList<Online::ParkingLot::DynaParkingTimeDis> NetInterface::parkingTimeDis()
{
    return {};
}

Online::ParkingLot::DynaParkingTimeDis NetInterface::createParkingTimeDis(
    const Online::ParkingLot::DynaParkingTimeDis &)
{
    return {};
}

void NetInterface::removeParkingTimeDis(long) { }

// As with the toll counterpart, the argument is bound by reference but not read, and the returned
// object carries none of its values. Assigning the result back over the caller's own record would
// replace that record's contents.
Online::ParkingLot::DynaParkingTimeDis NetInterface::updateParkingTimeDis(
    const Online::ParkingLot::DynaParkingTimeDis &)
{
    return {};
}

IAutoScript *NetInterface::createAutoDrivingScript(Online::DynaScriptParam)
{
    return nullptr;
}

QList<IAutoScript *> NetInterface::allAutoDrivingScripts()
{
    return {};
}

IAutoScript *NetInterface::autoDrivingScript(long)
{
    return nullptr;
}

// The pointer argument is neither read nor written, so whatever it refers to keeps its earlier
// contents. A caller should rely on the null result and not on text appearing there. The overload
// without the pointer gives the same answer, and the two should be changed together.
IAutoFragmentScene *NetInterface::createAutoFragmentScene(Online::DynaFragmentSceneParam, objstring *)
{
    return nullptr;
}

IAutoFragmentScene *NetInterface::createAutoFragmentScene(Online::DynaFragmentSceneParam)
{
    return nullptr;
}

bool NetInterface::updateAutoFragmentScene(Online::DynaFragmentSceneParam, objstring *)
{
    return false;
}

bool NetInterface::updateAutoFragmentScene(Online::DynaFragmentSceneParam)
{
    return false;
}

// Both removal overloads return false for any id. The one with the pointer leaves its target
// untouched, so no reason accompanies the false.
bool NetInterface::removeAutoFragmentScene(long, objstring *)
{
    return false;
}

bool NetInterface::removeAutoFragmentScene(long)
{
    return false;
}

QList<IAutoFragmentScene *> NetInterface::allAutoFragmentScenes()
{
    return {};
}

IObstacle *NetInterface::createObstacle(Online::DynaObstacleParam)
{
    return nullptr;
}

IObstacle *NetInterface::findObstacle(long)
{
    return nullptr;
}

QList<IObstacle *> NetInterface::obstacles()
{
    return {};
}

// Since no obstacle can be listed or found here, false fits any id, including one repeated from an
// earlier call.
bool NetInterface::removeObstacle(long)
{
    return false;
}

bool NetInterface::updateObstacle(Online::DynaObstacleParam)
{
    return false;
}
