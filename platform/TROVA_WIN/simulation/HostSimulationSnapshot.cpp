/*
 * Turns the latest published frame and the run's own state into the keys of a snapshot and into a
 * typed vehicle list. runState() takes the frame, and the counts, events and vehicles then read
 * that same frame, so addRunKeys() has to come before vehicleItems() for one snapshot to describe
 * one moment. Repeated snapshots stay cheap because events are converted once and kept, and
 * vehicle lists alternate between two reused buffers. Running figures drop to zero when the run
 * ends, while totals, events and the result remain to be read.
 */
#include "HostSimulation.h"

#include "HostSceneRun.h"
#include "TrovaAutoEvaluationFile.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoHostProtocol.h"

using namespace TROVA_MODEL;
using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::put;

QVariantMap HostSimulation::runState()
{
    // Null before the first run: the time is then 0, and the progress and the frame's warnings are
    // empty.
    const auto last = frame();
    QVariantMap map;
    put(map, Snapshot::SimulationRunning, active());
    // A pause counts only with an active run, whatever mPaused still holds.
    put(map, Snapshot::SimulationPaused, active() && mPaused);
    // Always sent: a run without its mode would count as a live one.
    put(map, Snapshot::SimulationMode, QLatin1String(mLive ? RunMode::Live : RunMode::Preview));
    // Whole steps per simulated second: 100 ms gives 10, and 30 ms gives 33. The step must not be
    // 0.
    put(map, Snapshot::SimulationFps, 1000 / mStepMs);
    // A live run goes at real time, so it reports 1 even when a preview speed is set for later
    // runs.
    put(map, Snapshot::SimulationMultiplier, mLive ? 1 : mMultiplier);
    put(map, Snapshot::SimulationTimeMs, last ? last->timeMs : qint64(0));
    put(map, Snapshot::RunGeneration, mGeneration);
    // The run's failure comes first, ahead of the frame's warnings.
    QVariantList warnings = mFailure.isEmpty() ? QVariantList() : QVariantList{mFailure};
    if (last) {
        for (const QString &warning : last->warnings)
            warnings << warning;
    }
    put(map, Snapshot::RuntimeWarnings, warnings);
    put(map, Snapshot::ContinuousRuntime,
        last ? HostSceneRun::continuousRuntime(mScene, last->sceneProgress, !active()) : QVariantMap());
    return map;
}

void HostSimulation::addRunKeys(QVariantMap &map, bool typedEvents)
{
    // Has to be first: it takes the frame that everything below reads through mFrame.
    map.insert(runState());
    put(map, Snapshot::SimulationBatchNumber, mFrame ? mFrame->steps : qint64(0));
    addCounts(map);
    addTriggers(map);
    // Both branches read mEventItems, so the frame's new events must be converted before either.
    takeNewEvents();
    if (typedEvents) {
        put(map, Snapshot::RuntimeEventItems, QVariant::fromValue(mEventItems));
    } else {
        // The full snapshot wants one plain list, so the pages are flattened in order, and the
        // whole list is built again on each call.
        QVariantList events;
        for (const QVector<QVariantMap> &page : qAsConst(mEventItems.pages)) {
            for (const QVariantMap &event : page)
                events.append(event);
        }
        put(map, Snapshot::RuntimeEventItems, events);
    }
    addResult(map);
}

// Only the vehicles of a run in progress: a run that ended has left the
// network.
TrovaAutoRuntimeVehicleItems HostSimulation::vehicleItems()
{
    // Asks for the runner and not active(), so a run that is still beginning has no vehicles
    // either.
    if (!mRunner || !mFrame)
        return {};
    // Compared by owner: a later frame may sit where a freed one was.
    const bool sameFrame = !mVehicleItemsFrame.owner_before(mFrame) && !mFrame.owner_before(mVehicleItemsFrame);
    // mNextVehicleItems already points at the other buffer: after a list was made in 0 it is 1,
    // and 1 - 1 finds 0 again.
    if (sameFrame)
        return mVehicleItems[1 - mNextVehicleItems];
    // The buffers take turns, 0, 1, 0, so the list handed out last is left alone while the older
    // one is filled. A returned list shares its data with the buffer, which is why a holder
    // elsewhere shows up as not detached.
    TrovaAutoRuntimeVehicleItems &items = mVehicleItems[mNextVehicleItems];
    mNextVehicleItems = 1 - mNextVehicleItems;
    // Still held elsewhere: made anew, and this list let go.
    if (!items.vehicles.isDetached())
        items = {};
    fillVehicleItems(*mFrame, items);
    mVehicleItemsFrame = mFrame;
    return items;
}

TrovaAutoRuntimeVehicleItems HostSimulation::vehicleItemsOf(const SimulationFrame &frame)
{
    // A list of its own, so reading any frame here disturbs neither the two buffers nor the frame
    // they were made of.
    TrovaAutoRuntimeVehicleItems items;
    fillVehicleItems(frame, items);
    return items;
}

// Over what the list held: each text is shared once, not copied over again.
void HostSimulation::fillVehicleItems(const SimulationFrame &frame, TrovaAutoRuntimeVehicleItems &items)
{
    static const QString egoRole = QStringLiteral("ego");
    static const QString backgroundRole = QStringLiteral("background");
    static const QString noName;
    // Resizing keeps the entries already there, and with them the texts the loop can reuse. Every
    // entry is then written over in the frame's order.
    items.vehicles.resize(frame.vehicles.size());
    TrovaAutoRuntimeVehicle *made = items.vehicles.data();
    for (const SimulationFrame::Vehicle &v : frame.vehicles) {
        TrovaAutoRuntimeVehicle &item = *made++;
        // What a vehicle under test was given in an earlier snapshot.
        if (item.keys != TrovaAutoRuntimeVehicle::FrameKeys || !item.numberedTexts)
            item = TrovaAutoRuntimeVehicle();
        item.keys = TrovaAutoRuntimeVehicle::FrameKeys;
        item.numberedTexts = true;
        item.hasStatus = true;
        item.rawId = v.id;
        // The type is an index into the frame's names: with 3 names, -1 and 3 both give the empty
        // name.
        const QString &name =
            v.type >= 0 && v.type < frame.vehicleTypeNames.size() ? frame.vehicleTypeNames.at(v.type) : noName;
        if (!item.name.isSharedWith(name))
            item.name = name;
        item.speed = v.speed;
        item.acceleration = v.acceleration;
        // A leader id of 0 means nobody is ahead. The id and gap are copied regardless, so this
        // flag decides whether they mean anything.
        item.hasFrontVehicle = v.leaderId != 0;
        item.frontRawId = v.leaderId;
        item.frontVehicleGap = v.leaderGap;
        const bool ego = v.role == SimulationFrame::Vehicle::Role::Ego;
        const QString &role = ego ? egoRole : backgroundRole;
        if (!item.role.isSharedWith(role))
            item.role = role;
        item.external = ego && v.externalEgoId > 0;
        item.x = v.position.x();
        item.y = v.position.y();
    }
}

// The network's traffic and a scene's background vehicles are the
// background; a scene's ego vehicles are counted apart.
void HostSimulation::addCounts(QVariantMap &map) const
{
    const SimulationCounts counts = mFrame ? mFrame->counts : SimulationCounts();
    const bool running = mRunner != nullptr;
    // Background motor, background non-motor, ego. now() adds the first two by category, so their
    // places must match SimulationCounts::Motor and NonMotor.
    qint64 sceneRunning[3] = {0, 0, 0};
    if (running && mFrame) {
        for (const SimulationFrame::Vehicle &v : mFrame->vehicles) {
            // Vehicles of any other role are passed over: they are the network's own, which the
            // frame's counts hold, and would be counted twice.
            if (v.role == SimulationFrame::Vehicle::Role::Ego)
                ++sceneRunning[2];
            else if (v.role == SimulationFrame::Vehicle::Role::Background)
                ++sceneRunning[v.nonMotor ? 1 : 0];
        }
    }
    const auto now = [&](int category) {
        return running ? counts.running[category] + sceneRunning[category] : qint64(0);
    };
    const qint64 sceneEgoEntered = mFrame ? mFrame->sceneEgoEntered : 0;
    const auto sceneEntered = [&](int category) { return mFrame ? mFrame->sceneBackgroundEntered[category] : 0; };
    const qint64 sceneAll = sceneRunning[0] + sceneRunning[1] + sceneRunning[2];
    // With 10 vehicles of the network and a scene's 2 motor, 1 non-motor and 1 ego vehicle, this
    // is 14.
    const qint64 allRunning = running ? counts.totalRunning() + sceneAll : qint64(0);
    // Entered counts do not depend on the run still going, so the totals of the last frame stay
    // after its end.
    put(map, Snapshot::VehicleTotalCount,
        counts.totalEntered() + sceneEgoEntered + sceneEntered(SimulationCounts::Motor)
            + sceneEntered(SimulationCounts::NonMotor));
    put(map, Snapshot::VehicleRunningCount, allRunning);
    put(map, Snapshot::VehicleStatusCount, allRunning);
    put(map, Snapshot::VehicleWaitingCount, running ? counts.waiting : qint64(0));
    put(map, Snapshot::EgoVehicleRunningCount, sceneRunning[2]);
    put(map, Snapshot::BackgroundMotorVehicleRunningCount, now(SimulationCounts::Motor));
    put(map, Snapshot::BackgroundNonMotorVehicleRunningCount, now(SimulationCounts::NonMotor));
    put(map, Snapshot::PedestrianRunningCount, running ? counts.pedestriansRunning : qint64(0));
    put(map, Snapshot::EgoVehicleCreatedCount, sceneEgoEntered);
    put(map, Snapshot::BackgroundMotorVehicleCreatedCount,
        counts.entered[SimulationCounts::Motor] + sceneEntered(SimulationCounts::Motor));
    put(map, Snapshot::BackgroundNonMotorVehicleCreatedCount,
        counts.entered[SimulationCounts::NonMotor] + sceneEntered(SimulationCounts::NonMotor));
    put(map, Snapshot::PedestrianCreatedCount, counts.pedestriansEntered);
}

void HostSimulation::addResult(QVariantMap &map) const
{
    // An empty state means there is no result to tell of, and the snapshot then has none of these
    // keys.
    if (mResultState.isEmpty())
        return;
    put(map, Snapshot::ResultContractVersion, TrovaAutoEvaluationFile::ContractVersion);
    put(map, Snapshot::ResultState, mResultState);
    put(map, Snapshot::ResultMessage, mResultMessage);
    put(map, Snapshot::ResultRunId, runId());
    put(map, Snapshot::ResultArchivePath, mArchivePath);
    // Filled by takeWrittenResult() when a write succeeds.
    map.insert(mEvaluationKeys);
    put(map, Snapshot::ResultSceneName, mSceneName);
    put(map, Snapshot::ResultSimulationStartUtcMs, mStartUtcMs);
    put(map, Snapshot::ResultSimulationEndUtcMs, mEndUtcMs);
    put(map, Snapshot::ResultProjectSessionToken, mSession);
    put(map, Snapshot::ResultRunGeneration, mGeneration);
}

// The events the frames hold beyond those already converted, oldest first.
void HostSimulation::takeNewEvents()
{
    if (!mFrame)
        return;
    // Goes on where the last call stopped: with 3 converted and 5 in the frame, it takes indices 3
    // and 4, and the same frame again adds none. This relies on later frames keeping the earlier
    // events in their places.
    for (int i = mEventItems.count; i < mFrame->events.size(); ++i) {
        const SimulationEvent &e = mFrame->events[i];
        QVariantMap item;
        put(item, RuntimeEventItem::Id, QString::number(e.id));
        put(item, RuntimeEventItem::Type, SimulationEvent::typeName(e.type));
        put(item, RuntimeEventItem::TimeMs, e.timeMs);
        put(item, RuntimeEventItem::PrimaryVehicleId, e.primaryVehicleId);
        put(item, RuntimeEventItem::SecondaryVehicleId, e.secondaryVehicleId);
        put(item, RuntimeEventItem::PositionX, e.position.x());
        put(item, RuntimeEventItem::PositionY, e.position.y());
        // The key is left out when no lamp is involved, so a reader must not expect it in every
        // event.
        if (e.lampId)
            put(item, RuntimeEventItem::LampId, e.lampId);
        mEventItems.append(item);
    }
}
