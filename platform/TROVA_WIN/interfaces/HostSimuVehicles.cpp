#include "HostMainWindow.h"
#include "HostSimuInterface.h"
#include "HostVehicleStatus.h"
#include "ModelVehicle.h"
#include "RoadSignalPlan.h"
#include "Simulation.h"
#include "SimulationFrame.h"
#include "SimulationInterfaces.h"
#include "TrovaAutoHostProtocol.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

#include <IBusLine.h>
#include <ILink.h>
#include <IVehicle.h>
#include <IVehicleDriving.h>
#include <IVehicleSupervisor.h>
#include <InterfaceUnits.h>
#include <cmath>
#include <limits>
#include <type_traits>

// The vehicles, pedestrians, signal colours, detector results and snapshots
// of the window's runs.

using namespace TrovaAutoHostProtocol;
using TROVA_MODEL::SimulationFrame;
using TROVA_MODEL::SimulationInterfaces;
namespace Units = TROVA_NET::InterfaceUnits;

namespace {

constexpr double KmhPerMs = 3.6;

// A vehicle the interface does not make: null, and the reason on standard
// error.
IVehicle *refused(const char *call, const QString &why)
{
    qWarning("TROVA_WIN: %s: %s", call, qUtf8Printable(why));
    return nullptr;
}

// Why a vehicle cannot be added to the run (readableRun()) now; empty when
// it can. A plug-in's callback may come in the middle of a step.
QString refusalToAdd(HostSimulation *run, const HostMainWindow *window)
{
    if (!run && window)
        return QStringLiteral("called on a thread of its own; call it on the window's thread");
    if (!run || !run->active() || !run->objects())
        return QStringLiteral("no run is going");
    if (run->onRunThread())
        return QStringLiteral("a plug-in's callback comes within a step; ask between steps");
    return {};
}

// The detectors' results so far: from the run between two steps while it
// goes, else those of the run that ended.
TROVA_MODEL::SimulationDetections detectionsOf(HostSimulation *run)
{
    if (!run)
        return {};
    TROVA_MODEL::SimulationDetections copy;
    if (run->active() && run->withSimulation([&copy](TROVA_MODEL::Simulation &s) { copy = s.detections(); }))
        return copy;
    return run->detections();
}

// The vehicle objects of the frame's vehicles that pass.
template<class Pass>
QList<IVehicle *> vehiclesOf(SimulationInterfaces *objects, const SimulationFrame *frame, Pass pass)
{
    QList<IVehicle *> list;
    if (!objects || !frame)
        return list;
    for (const SimulationFrame::Vehicle &vehicle : frame->vehicles) {
        if (!pass(vehicle))
            continue;
        if (IVehicle *object = objects->vehicle(vehicle.id))
            list.append(object);
    }
    return list;
}

} // namespace

IVehicleDrivingManagerTask *HostSimuInterface::vehicleDrivingManagerTask()
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->drivingManagerTask() : nullptr;
}

QList<IVehicleDrivingTask *> HostSimuInterface::vehicleDrivingTasks()
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->drivingTasks() : QList<IVehicleDrivingTask *>();
}

IVehicle *HostSimuInterface::getVehicle(long vehiId)
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->vehicle(vehiId) : nullptr;
}

// Every vehicle in the network has set off: those waiting at an entrance
// have no object yet.
QList<IVehicle *> HostSimuInterface::allVehiStarted()
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->vehicles() : QList<IVehicle *>();
}

QList<IVehicle *> HostSimuInterface::allVehicle()
{
    return allVehiStarted();
}

// The vehicles of the last completed step, those allVehiStarted() lists
// (once the run has ended, those of its last frame).
QList<Online::VehicleStatus> HostSimuInterface::getVehisStatus(long batchNumber, UnitOfMeasure unit)
{
    if (SimulationInterfaces *objects = runObjects())
        return HostVehicleStatus::ofRun(*objects, batchNumber, unit);
    const auto frame = latestFrame();
    if (!frame)
        return {};
    const TROVA_NET::RoadNet *net = onHostThread() && mWindow->networkOpen() ? &mWindow->network() : nullptr;
    return HostVehicleStatus::ofFrame(*frame, net, batchNumber, unit);
}

QList<Online::VehiclePosition> HostSimuInterface::getVehiTrace(long vehiId, UnitOfMeasure unit)
{
    QList<Online::VehiclePosition> trace = onHostThread() ? mTraces.value(vehiId) : QList<Online::VehiclePosition>();
    for (Online::VehiclePosition &position : trace) {
        const QPointF point = Units::point(position.mPoint.toPointF(), unit);
        position.mPoint = QVector3D(float(point.x()), float(point.y()), 0.0f);
    }
    return trace;
}

// Each phase of each controller's plan: the plan in force at the run's time
// (bPlanInCurrSimuTime) or the controller's first, and where the phase
// stands in its cycle then.
QList<Online::SignalPhaseColor> HostSimuInterface::getSignalPhasesColor(bool bPlanInCurrSimuTime)
{
    QList<Online::SignalPhaseColor> list;
    SimulationInterfaces *objects = runObjects();
    const auto frame = latestFrame();
    if (!objects || !frame)
        return list;
    const TROVA_MODEL::SimulationNetwork &network = objects->network();
    const double now = frame->timeMs / 1000.0;
    for (const TROVA_MODEL::SimulationNetwork::Controller &controller : network.controllers) {
        int chosen = controller.planBegin;
        for (int plan = controller.planBegin; bPlanInCurrSimuTime && plan < controller.planEnd; ++plan) {
            if (network.plans[size_t(plan)].fromTime <= now && now < network.plans[size_t(plan)].toTime)
                chosen = plan;
        }
        if (chosen >= controller.planEnd)
            continue;
        const TROVA_MODEL::SimulationNetwork::Plan &plan = network.plans[size_t(chosen)];
        const double inCycle =
            plan.cycle > 0 ? std::fmod(std::fmod(now - plan.offset, plan.cycle) + plan.cycle, plan.cycle) : 0.0;
        for (int phase = plan.phaseBegin; phase < plan.phaseEnd; ++phase) {
            const TROVA_MODEL::SimulationNetwork::Phase &p = network.phases[size_t(phase)];
            Online::SignalPhaseColor colour;
            colour.signalGroupId = long(controller.id);
            colour.phaseId = long(p.id);
            colour.phaseNumber = phase - plan.phaseBegin + 1;
            double start = 0;
            TROVA_MODEL::LampColour shown = TROVA_MODEL::LampColour::Red;
            double end = plan.cycle;
            for (int interval = p.colourBegin; interval < p.colourEnd; ++interval) {
                const auto &i = network.intervals[size_t(interval)];
                if (inCycle < i.end) {
                    shown = i.colour;
                    end = i.end;
                    break;
                }
                start = i.end;
            }
            colour.color = TROVA_NET::lampColourName(shown);
            colour.mrIntervalSetted = long(std::lround(end - start));
            colour.mrIntervalByNow = long(inCycle - start);
            list.append(colour);
        }
    }
    return list;
}

QList<Online::VehiInfoCollected> HostSimuInterface::getVehisInfoCollected()
{
    return detectionsOf(readableRun()).collected;
}

QList<Online::VehiInfoAggregated> HostSimuInterface::getVehisInfoAggregated()
{
    return detectionsOf(readableRun()).collectedAggregates;
}

QList<Online::VehiQueueCounted> HostSimuInterface::getVehisQueueCounted()
{
    return detectionsOf(readableRun()).queueCounted;
}

QList<Online::VehiQueueAggregated> HostSimuInterface::getVehisQueueAggregated()
{
    return detectionsOf(readableRun()).queueAggregates;
}

QList<Online::VehiTravelDetected> HostSimuInterface::getVehisTravelDetected()
{
    return detectionsOf(readableRun()).travelled;
}

QList<Online::VehiTravelAggregated> HostSimuInterface::getVehisTravelAggregated()
{
    return detectionsOf(readableRun()).travelAggregates;
}

// On the lane of that number (0: the rightmost) of the link `roadId`, `dist`
// metres from its start, at `speed` km/h; type 0 is the network's first
// vehicle type. It sets off at once (bStarted and bInitLaneObject change
// nothing). Null, saying why on standard error, when the run has none of
// them, on a thread other than the window's, while no run goes, and in a
// plug-in's callback.
IVehicle *HostSimuInterface::createGVehicle(Online::DynaVehiParam dynaVehi, bool bStarted, bool bInitLaneObject)
{
    HostSimulation *run = readableRun();
    if (const QString why = refusalToAdd(run, mWindow); !why.isEmpty())
        return refused("createGVehicle", why);
    IVehicle *made = nullptr;
    QString error;
    run->withSimulation([&](TROVA_MODEL::Simulation &simulation) {
        const TROVA_MODEL::SimulationNetwork &network = simulation.network();
        qint64 laneId = 0;
        for (const TROVA_MODEL::SimulationNetwork::Link &link : network.links) {
            if (link.id != dynaVehi.roadId)
                continue;
            for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane) {
                if (network.paths[size_t(lane)].number == dynaVehi.laneNumber)
                    laneId = network.paths[size_t(lane)].id;
            }
        }
        const qint64 typeId = dynaVehi.vehiTypeCode != 0 || network.vehicleTypes.empty()
                                  ? qint64(dynaVehi.vehiTypeCode)
                                  : network.vehicleTypes.front().id;
        int slot = -1;
        if (simulation.insertVehicle(laneId, dynaVehi.dist, dynaVehi.speed / KmhPerMs, typeId, &error, &slot))
            made = simulation.existingInterfaces()->vehicleInSlot(slot);
        else if (!laneId)
            error = QStringLiteral("link %1 has no lane numbered %2").arg(dynaVehi.roadId).arg(dynaVehi.laneNumber);
    });
    return made ? made : refused("createGVehicle", error);
}

// One of the line's own buses (Simulation::sendBus): it serves the line and
// gets the bus callbacks, also when the plug-in holds the line's buses back.
// It sets off at `startSimuDateTime` seconds of the run, once the start of
// the line has room: answered when it enters at once, else null with a
// warning that says when it sets off. Null, saying why, without a line or a
// time of the run, on a thread other than the window's, while no run goes,
// in a plug-in's callback (which may come in the middle of a step), for a
// time at or past the run's end and for a line the run does not have.
IVehicle *HostSimuInterface::createBus(IBusLine *pBusLine, qreal startSimuDateTime)
{
    const auto refuse = [](const QString &why) { return refused("createBus", why); };
    if (!pBusLine)
        return refuse(QStringLiteral("no bus line given"));
    if (!(startSimuDateTime >= 0 && std::isfinite(startSimuDateTime)))
        return refuse(QStringLiteral("a bus sets off at a time of the run from 0 s on, not %1 s").arg(startSimuDateTime));
    HostSimulation *run = readableRun();
    if (const QString why = refusalToAdd(run, mWindow); !why.isEmpty())
        return refuse(why);
    // The run's last step comes before its end: a bus due then never leaves.
    if (const auto settings = run->runSettings(); settings && startSimuDateTime >= double(settings->durationSec))
        return refuse(QStringLiteral("the run ends at %1 s; a bus that sets off at %2 s would never leave")
                          .arg(settings->durationSec)
                          .arg(startSimuDateTime));
    const long lineId = pBusLine->id();
    bool known = false;
    IVehicle *made = nullptr;
    const bool reached = run->withSimulation([&](TROVA_MODEL::Simulation &simulation) {
        int slot = -1;
        known = simulation.sendBus(lineId, startSimuDateTime, &slot);
        if (slot >= 0)
            made = simulation.existingInterfaces()->vehicleInSlot(slot);
    });
    if (!reached)
        return refuse(QStringLiteral("no run is going"));
    if (!known)
        return refuse(QStringLiteral("the run has no bus line %1").arg(lineId));
    if (!made)
        return refuse(QStringLiteral("the bus of line %1 sets off when the run reaches %2 s and the start of its "
                                     "line has room")
                          .arg(lineId)
                          .arg(startSimuDateTime));
    return made;
}

void HostSimuInterface::stopVehicleDriving(IVehicle *pVehicle)
{
    if (pVehicle && readableRun())
        if (IVehicleDriving *driving = pVehicle->vehicleDriving())
            driving->stopVehicle();
}

QList<IVehicle *> HostSimuInterface::vehisInLink(long linkId)
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->supervisor()->vehisInLink(linkId) : QList<IVehicle *>();
}

QList<IVehicle *> HostSimuInterface::vehisInLane(long laneId)
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->supervisor()->vehisInLane(laneId) : QList<IVehicle *>();
}

QList<IVehicle *> HostSimuInterface::vehisInConnector(long connectorId)
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->supervisor()->vehisInConnector(connectorId) : QList<IVehicle *>();
}

QList<IVehicle *> HostSimuInterface::vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId)
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->supervisor()->vehisInLaneConnector(connectorId, fromLaneId, toLaneId)
                   : QList<IVehicle *>();
}

// The counter's latest count.
bool HostSimuInterface::queueRecently(long queueCounterId, qreal &queueLength, int &vehiCount, UnitOfMeasure unit)
{
    const QList<Online::VehiQueueCounted> counted = getVehisQueueCounted();
    for (auto record = counted.crbegin(); record != counted.crend(); ++record) {
        if (record->counterId == queueCounterId) {
            queueLength = Units::length(record->queueLength, unit);
            vehiCount = record->vehiCount;
            return true;
        }
    }
    return false;
}

// The pedestrians on that crosswalk region.
QList<Online::Pedestrian::PedestrianStatus> HostSimuInterface::getPedestriansStatusByRegionId(long regionId)
{
    QList<Online::Pedestrian::PedestrianStatus> list;
    const auto frame = latestFrame();
    if (!frame)
        return list;
    for (const SimulationFrame::Pedestrian &pedestrian : frame->pedestrians) {
        if (pedestrian.crosswalkId != regionId)
            continue;
        Online::Pedestrian::PedestrianStatus status;
        status.id = long(pedestrian.id);
        status.pos = pedestrian.position;
        status.speed = QVector2D(float(pedestrian.speed * std::cos(pedestrian.heading)),
                                 float(pedestrian.speed * std::sin(pedestrian.heading)));
        status.mDirection = QVector2D(float(std::cos(pedestrian.heading)), float(std::sin(pedestrian.heading)));
        status.pedestrianTypeId = pedestrian.type;
        status.euler = QVector3D(0.0f, 0.0f, float(qRadiansToDegrees(pedestrian.heading)));
        status.radius = pedestrian.radius;
        list.append(status);
    }
    return list;
}

QList<IPedestrian *> HostSimuInterface::allPedestrianStarted()
{
    SimulationInterfaces *objects = runObjects();
    return objects ? objects->pedestrians() : QList<IPedestrian *>();
}

int HostSimuInterface::getGeneratedPedestrianCount()
{
    const auto frame = latestFrame();
    return frame ? int(frame->counts.pedestriansEntered) : 0;
}

int HostSimuInterface::getActivePedestrianCount()
{
    const auto frame = latestFrame();
    return frame ? int(frame->counts.pedestriansRunning) : 0;
}

// The vehicles a test scene's route of that id made.
QList<IVehicle *> HostSimuInterface::getVehiclesOnSingleRouting(long singleRoutingId)
{
    const auto frame = latestFrame();
    return vehiclesOf(runObjects(), frame.get(),
                      [singleRoutingId](const SimulationFrame::Vehicle &v) { return v.routeId == singleRoutingId; });
}

QString HostSimuInterface::catchSnapshotAsString()
{
    namespace Key = SimuSnapshot;
    HostSimulation *run = readableRun();
    if (!run)
        return {};
    const auto frame = latestFrame();
    QJsonObject snapshot{{QLatin1String(Key::Format), QLatin1String(Key::FormatName)},
                         {QLatin1String(Key::FormatVersion), Key::Version},
                         {QLatin1String(Key::NetworkName), onHostThread() ? mWindow->network().name() : QString()},
                         {QLatin1String(Key::NetworkFile), onHostThread() ? mWindow->network().filePath() : QString()},
                         {QLatin1String(Key::Running), run->active()},
                         {QLatin1String(Key::Paused), run->active() && run->paused()},
                         {QLatin1String(Key::TimeMs), frame ? double(frame->timeMs) : 0.0},
                         {QLatin1String(Key::BatchNumber), frame ? double(frame->steps) : 0.0},
                         {QLatin1String(Key::StartMSecsSinceEpoch), double(run->startUtcMs())}};
    snapshot.insert(QLatin1String(Key::Settings),
                    QJsonObject{{QLatin1String(Key::RandSeed), randSeed()},
                                {QLatin1String(Key::SimuAccuracy), simuAccuracy()},
                                {QLatin1String(Key::SimuIntervalScheming), double(simuIntervalScheming())},
                                {QLatin1String(Key::AcceMultiples), acceMultiples()},
                                {QLatin1String(Key::RecordTrace), mRecordTrace}});
    QJsonArray vehicles;
    QJsonArray pedestrians;
    QJsonArray lamps;
    const auto entry = [](std::initializer_list<std::pair<const char *, QJsonValue>> members) {
        QJsonObject object;
        for (const auto &member : members)
            object.insert(QLatin1String(member.first), member.second);
        return object;
    };
    if (frame) {
        for (const SimulationFrame::Vehicle &v : frame->vehicles)
            vehicles.append(entry({{Key::Id, double(v.id)},
                                   {Key::LaneId, double(v.laneId)},
                                   {Key::OnLaneConnector, v.onLaneConnector},
                                   {Key::X, v.position.x()},
                                   {Key::Y, v.position.y()},
                                   {Key::Heading, v.heading},
                                   {Key::Speed, v.speed},
                                   {Key::Acceleration, v.acceleration},
                                   {Key::Length, v.length},
                                   {Key::Width, v.width}}));
        for (const SimulationFrame::Pedestrian &p : frame->pedestrians)
            pedestrians.append(entry({{Key::Id, double(p.id)},
                                      {Key::X, p.position.x()},
                                      {Key::Y, p.position.y()},
                                      {Key::Heading, p.heading},
                                      {Key::Speed, p.speed}}));
        for (const SimulationFrame::Lamp &lamp : frame->lamps)
            lamps.append(entry({{Key::Id, double(lamp.id)}, {Key::Colour, TROVA_NET::lampColourName(lamp.colour)}}));
    }
    snapshot.insert(QLatin1String(Key::Vehicles), vehicles);
    snapshot.insert(QLatin1String(Key::Pedestrians), pedestrians);
    snapshot.insert(QLatin1String(Key::Lamps), lamps);
    return QString::fromUtf8(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
}

// A snapshot of this network gives the runs to come its run settings: the
// model cannot be put back to a past moment, so what moved stays as it is.
// False for text that is no snapshot, or one of another network.
bool HostSimuInterface::loadSnapshotFromString(QString data)
{
    namespace Key = SimuSnapshot;
    if (!onHostThread())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    const QJsonObject snapshot = document.object();
    if (!document.isObject() || snapshot.value(QLatin1String(Key::Format)).toString() != QLatin1String(Key::FormatName)
        || snapshot.value(QLatin1String(Key::FormatVersion)).toInt() != Key::Version)
        return false;
    if (snapshot.value(QLatin1String(Key::NetworkFile)).toString() != mWindow->network().filePath())
        return false;
    const QJsonObject settings = snapshot.value(QLatin1String(Key::Settings)).toObject();
    // Each setting in its own range: a value beyond it refuses the snapshot
    // rather than turning into another one.
    const auto number = [&settings](const char *key, auto *value) {
        using Value = std::remove_pointer_t<decltype(value)>;
        const QJsonValue json = settings.value(QLatin1String(key));
        const double read = json.toDouble();
        if (!json.isDouble() || read != std::floor(read) || read < double(std::numeric_limits<Value>::min())
            || read >= std::ldexp(1.0, std::numeric_limits<Value>::digits))
            return false;
        *value = Value(read);
        return true;
    };
    int seed = 0, accuracy = 0, multiple = 0;
    long interval = 0;
    if (!number(Key::RandSeed, &seed) || !number(Key::SimuAccuracy, &accuracy)
        || !number(Key::SimuIntervalScheming, &interval) || !number(Key::AcceMultiples, &multiple)
        || !settings.value(QLatin1String(Key::RecordTrace)).isBool())
        return false;
    setRandSeed(seed);
    setSimuAccuracy(accuracy);
    setSimuIntervalScheming(interval);
    setAcceMultiples(multiple);
    setIsRecordTrace(settings.value(QLatin1String(Key::RecordTrace)).toBool());
    return true;
}
