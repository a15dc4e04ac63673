/*
 * Translates between the run's own indexes and the host's network objects, and between completed
 * steps, batch numbers and simulation time. The constructor looks up the objects of links,
 * connectors, paths and routings once and stores them by index, with hashes for the way back;
 * lamps, phases, decision points and bus lines are asked of the network at each call. Without a
 * network the object lookups give null, while the lookups from id to index still work, as they are
 * built from the simulation network. The batch functions combine the step count that the derived
 * class publishes with an offset kept here.
 */
#include "PublishedRun.h"

#include "VehicleControl.h"

#include <IConnector.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <NetControlObjects.h>
#include <RoadNetInterfaces.h>
#include <algorithm>

namespace TROVA_MODEL {

// mPublished gets an empty list per path at once, so that vehiclesOn can index it before anything
// is published. What `run` refers to must outlive this object, which keeps the references.
PublishedRun::PublishedRun(const Parts &run, std::unique_ptr<VehicleControl> control,
                           TROVA_NET::RoadNetInterfaces *network)
    : mRun(run)
    , mNetwork(network)
    , mPublished(run.network.paths.size())
    , mControl(std::move(control))
{
    indexNetwork();
}

// Defined here because unique_ptr needs the complete VehicleControl to delete it, and the header
// merely declares that class.
PublishedRun::~PublishedRun() = default;

// The network's interface objects of the simulation network's entries.
void PublishedRun::indexNetwork()
{
    const SimulationNetwork &n = mRun.network;
    mSections.assign(n.paths.size(), nullptr);
    mLaneObjects.assign(n.paths.size(), nullptr);
    mLanes.assign(n.paths.size(), nullptr);
    mLaneConnectors.assign(n.paths.size(), nullptr);
    mLinks.assign(n.links.size(), nullptr);
    mConnectors.assign(n.connectors.size(), nullptr);
    mRoutings.assign(n.routings.size(), nullptr);
    mConnectorLaneConnectors.assign(n.connectors.size(), {});
    for (size_t link = 0; link < n.links.size(); ++link) {
        mLinkOfId.insert(n.links[link].id, int(link));
        if (mNetwork)
            mLinks[link] = mNetwork->link(n.links[link].id);
    }
    for (size_t connector = 0; connector < n.connectors.size(); ++connector) {
        mConnectorOfId.insert(n.connectors[connector].id, int(connector));
        if (mNetwork)
            mConnectors[connector] = mNetwork->connector(n.connectors[connector].id);
    }
    // Paths come after links and connectors: each copies its section's object out of mLinks or
    // mConnectors, which would still be null the other way round.
    for (size_t path = 0; path < n.paths.size(); ++path) {
        const SimulationNetwork::Path &p = n.paths[path];
        if (p.isLaneConnector) {
            mConnectorLaneConnectors[size_t(p.section)].push_back(int(path));
            mSections[path] = mConnectors[size_t(p.section)];
            mLaneConnectors[path] = mNetwork ? mNetwork->laneConnector(p.id) : nullptr;
            mLaneObjects[path] = mLaneConnectors[path];
        } else {
            mLaneOfId.insert(p.id, int(path));
            mSections[path] = mLinks[size_t(p.section)];
            mLanes[path] = mNetwork ? mNetwork->lane(p.id) : nullptr;
            mLaneObjects[path] = mLanes[path];
        }
        // Null objects stay out of the hash, so that pathOf(nullptr) gives -1 and not some path
        // without an object.
        if (mLaneObjects[path])
            mPathOfObject.insert(mLaneObjects[path], int(path));
    }
    for (size_t routing = 0; routing < n.routings.size(); ++routing) {
        mRoutings[routing] = mNetwork ? mNetwork->routing(n.routings[routing].id) : nullptr;
        if (mRoutings[routing])
            mRoutingOfObject.insert(mRoutings[routing], int(routing));
    }
}

// Stores the difference, so that numbering goes on from `number`: set to 100 after 40 steps, the
// offset is 60 and the next step is batch 101.
void PublishedRun::setBatchNumber(qint64 number)
{
    mBatchOffset.set(number - mPublishedSteps.get());
}

// Takes the offset off again: with an offset of 60, batch 100 ends at 40 steps' time. Batches
// numbered below the offset give 0, not a negative time.
qint64 PublishedRun::batchTimeMs(qint64 batch) const
{
    return std::max<qint64>(0, batch - mBatchOffset.get()) * mRun.clock.stepMs;
}

// Simulated time per real time: steps of 100 ms that end 20 ms apart give 5. It is 0 while no
// interval has been measured.
double PublishedRun::accelerationMultiple() const
{
    const double interval = mBatchIntervalMs.get();
    return interval > 0 ? mRun.clock.stepMs / interval : 0;
}

ISignalLamp *PublishedRun::lampObject(int lamp) const
{
    return mNetwork ? mNetwork->control().signalLamp(mRun.network.lamps[size_t(lamp)].id) : nullptr;
}

ISignalPhase *PublishedRun::phaseObject(int phase) const
{
    return mNetwork ? mNetwork->control().signalPhase(mRun.network.phases[size_t(phase)].id) : nullptr;
}

// A negative index means none and gives null, so a -1 from linkIndex can be passed straight in.
// The upper bound is not checked.
ILink *PublishedRun::linkObject(int link) const
{
    return link >= 0 ? mLinks[size_t(link)] : nullptr;
}

ISection *PublishedRun::connectorObject(int connector) const
{
    return connector >= 0 ? mConnectors[size_t(connector)] : nullptr;
}

ISection *PublishedRun::sectionObject(int path) const
{
    return path >= 0 ? mSections[size_t(path)] : nullptr;
}

ILaneObject *PublishedRun::laneObjectOf(int path) const
{
    return path >= 0 ? mLaneObjects[size_t(path)] : nullptr;
}

ILane *PublishedRun::laneOf(int path) const
{
    return path >= 0 ? mLanes[size_t(path)] : nullptr;
}

ILaneConnector *PublishedRun::laneConnectorOf(int path) const
{
    return path >= 0 ? mLaneConnectors[size_t(path)] : nullptr;
}

IRouting *PublishedRun::routingObject(int routing) const
{
    return routing >= 0 ? mRoutings[size_t(routing)] : nullptr;
}

IDecisionPoint *PublishedRun::decisionPointObject(qint64 id) const
{
    return mNetwork ? mNetwork->decisionPoint(id) : nullptr;
}

IBusLine *PublishedRun::busLineObject(qint64 id) const
{
    return mNetwork ? mNetwork->busLine(id) : nullptr;
}

IBusStationLine *PublishedRun::busStopObject(qint64 stopId) const
{
    return mNetwork ? mNetwork->busStationLine(stopId) : nullptr;
}

int PublishedRun::pathOf(const ILaneObject *laneObject) const
{
    return mPathOfObject.value(laneObject, -1);
}

int PublishedRun::routingOf(const IRouting *routing) const
{
    return mRoutingOfObject.value(routing, -1);
}

int PublishedRun::linkIndex(qint64 id) const
{
    return mLinkOfId.value(id, -1);
}

int PublishedRun::connectorIndex(qint64 id) const
{
    return mConnectorOfId.value(id, -1);
}

int PublishedRun::laneIndex(qint64 id) const
{
    return mLaneOfId.value(id, -1);
}

// Unlike the object lookups this takes no negative index, so a -1 from connectorIndex must be
// caught before the call. The list holds path indexes in ascending order.
const std::vector<int> &PublishedRun::laneConnectorsOf(int connector) const
{
    return mConnectorLaneConnectors[size_t(connector)];
}

} // namespace TROVA_MODEL
