/*
 * Makes the interface objects of signal control, detectors and zones when they are first asked for
 * and keeps them by id, in one map for each kind. A list call goes over the network's records and
 * takes each object from the lookup by id, so both ways give the same object. planIdOf() and
 * phaseIdOf() lead back from an object to its id through the same maps. The simulation run is held
 * apart from these, and the mutex guards it alone.
 */
#include "NetControlObjects.h"

#include "NetDetectors.h"
#include "NetLists.h"
#include "NetSignalControl.h"
#include "NetSignalRun.h"
#include "NetZones.h"
#include "RoadNet.h"
#include "NetObjectLookup.h"
#include "RoadSignalLamp.h"

namespace TROVA_NET {

NetSignalRun::~NetSignalRun() = default;

NetControlObjects::NetControlObjects(NetObjectLookup &interfaces)
    : mInterfaces(interfaces)
{
}

// Defined here because destroying the maps needs the complete classes, which the header only
// declares.
NetControlObjects::~NetControlObjects() = default;

// `held` tells whether the network has the record now; the lookups pass the pointer they found,
// which counts as true unless null. An object already made stays in its map when its record goes,
// so a pointer that a caller kept remains valid.
template<typename Net>
Net *NetControlObjects::madeById(Made<Net> &made, qint64 id, bool held)
{
    return madeForId(made, id, held, mInterfaces);
}

QList<ISignalController *> NetControlObjects::signalControllers()
{
    // Going through the lookup makes the objects still missing and reuses the others.
    return objectsOf<ISignalController>(mInterfaces.net().signalControllers(),
                                        [this](qint64 id) { return signalController(id); });
}

QList<ISignalPlan *> NetControlObjects::signalPlans()
{
    return objectsOf<ISignalPlan>(mInterfaces.net().signalPlans(), [this](qint64 id) { return signalPlan(id); });
}

QList<ISignalLamp *> NetControlObjects::signalLamps()
{
    QList<ISignalLamp *> lamps;
    for (const RoadSignalLamp *lamp : mInterfaces.net().signalLamps())
        lamps.append(signalLamp(lamp->id()));
    return lamps;
}

QList<IVehicleDrivInfoCollector *> NetControlObjects::collectors()
{
    return objectsOf<IVehicleDrivInfoCollector>(mInterfaces.net().collectors(),
                                                [this](qint64 id) { return collector(id); });
}

QList<IVehicleQueueCounter *> NetControlObjects::queueCounters()
{
    return objectsOf<IVehicleQueueCounter>(mInterfaces.net().queueCounters(),
                                           [this](qint64 id) { return queueCounter(id); });
}

QList<IVehicleTravelDetector *> NetControlObjects::travelDetectors()
{
    return objectsOf<IVehicleTravelDetector>(mInterfaces.net().travelDetectors(),
                                             [this](qint64 id) { return travelDetector(id); });
}

QList<IRoadWorkZone *> NetControlObjects::roadWorkZones()
{
    return objectsOf<IRoadWorkZone>(mInterfaces.net().roadWorkZones(), [this](qint64 id) { return roadWorkZone(id); });
}

QList<IAccidentZone *> NetControlObjects::accidentZones()
{
    return objectsOf<IAccidentZone>(mInterfaces.net().accidentZones(), [this](qint64 id) { return accidentZone(id); });
}

QList<ILimitedZone *> NetControlObjects::limitedZones()
{
    return objectsOf<ILimitedZone>(mInterfaces.net().limitedZones(), [this](qint64 id) { return limitedZone(id); });
}

QList<IReconstruction *> NetControlObjects::reconstructions()
{
    return objectsOf<IReconstruction>(mInterfaces.net().reconstructions(),
                                      [this](qint64 id) { return reconstruction(id); });
}

ISignalController *NetControlObjects::signalController(qint64 id)
{
    return madeById(mControllers, id, mInterfaces.net().signalController(id));
}

ISignalPlan *NetControlObjects::signalPlan(qint64 id)
{
    return madeById(mPlans, id, mInterfaces.net().signalPlan(id));
}

ISignalPhase *NetControlObjects::signalPhase(qint64 id)
{
    // A phase is found through the plan that has it. The plan serves only as the sign that the
    // phase exists; the object is made for the phase's id.
    return madeById(mPhases, id, mInterfaces.net().signalPlanOfPhase(id));
}

ISignalLamp *NetControlObjects::signalLamp(qint64 id)
{
    return madeById(mLamps, id, mInterfaces.net().signalLamp(id));
}

IVehicleDrivInfoCollector *NetControlObjects::collector(qint64 id)
{
    return madeById(mCollectors, id, mInterfaces.net().collector(id));
}

IVehicleQueueCounter *NetControlObjects::queueCounter(qint64 id)
{
    return madeById(mQueueCounters, id, mInterfaces.net().queueCounter(id));
}

IVehicleTravelDetector *NetControlObjects::travelDetector(qint64 id)
{
    return madeById(mTravelDetectors, id, mInterfaces.net().travelDetector(id));
}

IRoadWorkZone *NetControlObjects::roadWorkZone(qint64 id)
{
    return madeById(mRoadWorkZones, id, mInterfaces.net().roadWorkZone(id));
}

IAccidentZone *NetControlObjects::accidentZone(qint64 id)
{
    return madeById(mAccidentZones, id, mInterfaces.net().accidentZone(id));
}

IAccidentZoneInterval *NetControlObjects::accidentZoneInterval(qint64 id)
{
    // As with a phase, the zone found only shows that one of its intervals has this id.
    return madeById(mAccidentZoneIntervals, id, mInterfaces.net().accidentZoneOfInterval(id));
}

// Takes the interval's object from the shared maps, so a zone hands out the same object as
// accidentZoneInterval() does.
IAccidentZoneInterval *NetAccidentZone::intervalObject(qint64 id)
{
    return mInterfaces.control().accidentZoneInterval(id);
}

ILimitedZone *NetControlObjects::limitedZone(qint64 id)
{
    return madeById(mLimitedZones, id, mInterfaces.net().limitedZone(id));
}

IReconstruction *NetControlObjects::reconstruction(qint64 id)
{
    return madeById(mReconstructions, id, mInterfaces.net().reconstruction(id));
}

qint64 NetControlObjects::planIdOf(ISignalPlan *plan) const
{
    auto *own = dynamic_cast<NetSignalPlan *>(plan);
    // The cast rules out null and objects of another class. Comparing the pointers then rules out
    // a NetSignalPlan that was made elsewhere: one with the id 5 gives 0 unless it is the very
    // object kept here under 5. The network itself is not asked.
    const auto found = own ? mPlans.find(own->id()) : mPlans.end();
    return found != mPlans.end() && found->second.get() == own ? found->first : 0;
}

qint64 NetControlObjects::phaseIdOf(ISignalPhase *phase) const
{
    auto *own = dynamic_cast<NetSignalPhase *>(phase);
    // The same test as in planIdOf(), against the phases' map.
    const auto found = own ? mPhases.find(own->id()) : mPhases.end();
    return found != mPhases.end() && found->second.get() == own ? found->first : 0;
}

void NetControlObjects::setSignalRun(NetSignalRun *run)
{
    // Waits until a withSignalRun() call in progress is done, as both take this mutex. Once a call
    // with null returns, no such caller still uses the old run, so it can be destroyed. Calling
    // this from inside withSignalRun() would lock the same mutex twice on one thread, which
    // std::mutex does not allow.
    const std::lock_guard<std::mutex> lock(mRunMutex);
    mRun = run;
}

std::vector<void *> NetControlObjects::objects() const
{
    std::vector<void *> addresses;
    // The interface type is named because a void pointer carries no type: the address of an object
    // and that of its interface base can differ, so whoever reads the list must cast back to this
    // same interface. A new kind of object with a map of its own needs its line here too, or it
    // would be missing from the list.
    addAddresses<ISignalController>(addresses, mControllers);
    addAddresses<ISignalPlan>(addresses, mPlans);
    addAddresses<ISignalPhase>(addresses, mPhases);
    addAddresses<ISignalLamp>(addresses, mLamps);
    addAddresses<IVehicleDrivInfoCollector>(addresses, mCollectors);
    addAddresses<IVehicleQueueCounter>(addresses, mQueueCounters);
    addAddresses<IVehicleTravelDetector>(addresses, mTravelDetectors);
    addAddresses<IRoadWorkZone>(addresses, mRoadWorkZones);
    addAddresses<IAccidentZone>(addresses, mAccidentZones);
    addAddresses<IAccidentZoneInterval>(addresses, mAccidentZoneIntervals);
    addAddresses<ILimitedZone>(addresses, mLimitedZones);
    addAddresses<IReconstruction>(addresses, mReconstructions);
    return addresses;
}

} // namespace TROVA_NET
