#pragma once

#include "TrovaNetGlobal.h"

#include <QList>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class IAccidentZone;
class IAccidentZoneInterval;
class ILimitedZone;
class IReconstruction;
class IRoadWorkZone;
class ISignalController;
class ISignalLamp;
class ISignalPhase;
class ISignalPlan;
class IVehicleDrivInfoCollector;
class IVehicleQueueCounter;
class IVehicleTravelDetector;

namespace TROVA_NET {

class NetAccidentZone;
class NetAccidentZoneInterval;
class NetCollector;
class NetLimitedZone;
class NetQueueCounter;
class NetReconstruction;
class NetRoadWorkZone;
class NetSignalController;
class NetSignalLamp;
class NetSignalPhase;
class NetSignalPlan;
class NetSignalRun;
class NetTravelDetector;
class NetObjectLookup;

// The network's signal control, vehicle detectors and zones as the host
// API's interface objects (RoadNetInterfaces::control()), one for each
// record by its id for as long as this lives. An object whose record the
// network no longer holds answers 0, false, empty or null and changes
// nothing; the lookups then give null.
//
// The lamps' colours and the phases' states come from the simulation that
// runs over the network (setSignalRun), and a plan's change goes to it;
// without one, lamps and phases are dark.
class TROVA_NET_EXPORT NetControlObjects
{
public:
    explicit NetControlObjects(NetObjectLookup &interfaces);
    ~NetControlObjects();
    NetControlObjects(const NetControlObjects &) = delete;
    NetControlObjects &operator=(const NetControlObjects &) = delete;

    // In id order.
    QList<ISignalController *> signalControllers();
    QList<ISignalPlan *> signalPlans();
    QList<ISignalLamp *> signalLamps();
    QList<IVehicleDrivInfoCollector *> collectors();
    QList<IVehicleQueueCounter *> queueCounters();
    QList<IVehicleTravelDetector *> travelDetectors();
    QList<IRoadWorkZone *> roadWorkZones();
    QList<IAccidentZone *> accidentZones();
    QList<ILimitedZone *> limitedZones();
    QList<IReconstruction *> reconstructions();

    ISignalController *signalController(qint64 id);
    ISignalPlan *signalPlan(qint64 id);
    ISignalPhase *signalPhase(qint64 id);
    ISignalLamp *signalLamp(qint64 id);
    IVehicleDrivInfoCollector *collector(qint64 id);
    IVehicleQueueCounter *queueCounter(qint64 id);
    IVehicleTravelDetector *travelDetector(qint64 id);
    IRoadWorkZone *roadWorkZone(qint64 id);
    IAccidentZone *accidentZone(qint64 id);
    IAccidentZoneInterval *accidentZoneInterval(qint64 id);
    ILimitedZone *limitedZone(qint64 id);
    IReconstruction *reconstruction(qint64 id);

    // The id of the network's plan or phase that an object of these stands
    // for; 0 for any other object (a script's own).
    qint64 planIdOf(ISignalPlan *plan) const;
    qint64 phaseIdOf(ISignalPhase *phase) const;

    // The simulation that runs over the network, while it runs (null: none).
    void setSignalRun(NetSignalRun *run);
    // Calls `use` with the run, or null, which cannot go meanwhile.
    template<typename Use>
    auto withSignalRun(Use use) const
    {
        const std::lock_guard<std::mutex> lock(mRunMutex);
        return use(mRun);
    }

    // Every object made so far, as its interface's address.
    std::vector<void *> objects() const;

private:
    template<typename Net>
    using Made = std::map<qint64, std::unique_ptr<Net>>;

    template<typename Net>
    Net *madeById(Made<Net> &made, qint64 id, bool held);

    NetObjectLookup &mInterfaces;
    Made<NetSignalController> mControllers;
    Made<NetSignalPlan> mPlans;
    Made<NetSignalPhase> mPhases;
    Made<NetSignalLamp> mLamps;
    Made<NetCollector> mCollectors;
    Made<NetQueueCounter> mQueueCounters;
    Made<NetTravelDetector> mTravelDetectors;
    Made<NetRoadWorkZone> mRoadWorkZones;
    Made<NetAccidentZone> mAccidentZones;
    Made<NetAccidentZoneInterval> mAccidentZoneIntervals;
    Made<NetLimitedZone> mLimitedZones;
    Made<NetReconstruction> mReconstructions;

    mutable std::mutex mRunMutex;
    NetSignalRun *mRun = nullptr;
};

} // namespace TROVA_NET
