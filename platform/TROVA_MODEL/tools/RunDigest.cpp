// trova-run-digest: runs a network's traffic and prints, after every step, a
// digest of all the run shows: its frame, events, counts, detector records
// and facility use. Two builds whose digests agree ran the same, bit for bit
// (scripts/compare-runs.sh compares a revision's with the working tree's).
// It takes the run through what a host adds to it on request: driven
// vehicles, a test scene and a plug-in whose callbacks all answer.
//
// Only the library's public headers are used, so that the same source builds
// against older revisions of the library too.

#include "CommandLineTool.h"
#include "DrivenVehicles.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetInterfaces.h"
#include "ScenePlan.h"
#include "Simulation.h"
#include "SimulationNetwork.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <CustomerSimulator.h>
#include <IVehicle.h>
#include <Online/SimuConfig.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

using namespace TROVA_MODEL;
using namespace CommandLineTool;

namespace {

// FNV-1a over the bytes of each value: doubles count bit for bit.
class Digest
{
public:
    // Limited to numbers and enums because a struct may have padding bytes of no fixed value,
    // which would make equal data hash differently. The width of the type counts as well: the same
    // number as int and as qint64 gives different digests. Points and strings go to the overloads
    // below, which the compiler prefers to the template.
    template<class T>
    Digest &operator<<(const T &value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // FNV-1a takes the exclusive or first and multiplies after. The unsigned product wraps
        // modulo 2^64, which the method relies on.
        for (unsigned char byte : bytes)
            mHash = (mHash ^ byte) * 1099511628211ull;
        return *this;
    }
    Digest &operator<<(const QPointF &point) { return *this << point.x() << point.y(); }
    // The length goes in first, so that "ab" followed by "c" does not hash like "a" followed by
    // "bc".
    Digest &operator<<(const QString &text)
    {
        *this << text.size();
        for (QChar c : text)
            *this << c.unicode();
        return *this;
    }
    // Reading the value does not reset it; a new digest needs a new object.
    quint64 value() const { return mHash; }

private:
    // The starting value of 64-bit FNV-1a.
    quint64 mHash = 14695981039346656037ull;
};

// The order of the fields is part of the result. Moving, adding or dropping one changes the
// digests, so two runs can be compared only if both programs take the fields alike.
void add(Digest &d, const SimulationCounts &c)
{
    for (int i = 0; i < 2; ++i)
        d << c.entered[i] << c.left[i] << c.running[i];
    d << c.waiting << c.collisions << c.nearMisses << c.redLightViolations << c.redLightOverruns
      << c.crosswalkIntrusions << c.pedestriansEntered << c.pedestriansLeft << c.pedestriansRunning
      << c.pedestriansWaiting << c.speedSum << c.vehicleSteps;
}

// The order within the lists counts too: the same vehicles in another order give another digest.
// Sizes go in ahead of the main lists, so an entry cannot pass from one to the next unnoticed.
void add(Digest &d, const SimulationFrame &f)
{
    d << f.timeMs << f.steps << f.vehicles.size();
    for (const SimulationFrame::Vehicle &v : f.vehicles) {
        d << v.id << v.laneId << v.onLaneConnector << v.type << v.nonMotor << v.position << v.heading << v.speed
          << v.acceleration << v.length << v.width << v.leaderId << v.leaderGap << v.driven << v.velocity
          << v.accelerationVector << v.drivenTag << v.role << v.routeId << v.externalEgoId;
    }
    d << f.lamps.size();
    for (const SimulationFrame::Lamp &l : f.lamps)
        d << l.id << l.colour;
    d << f.pedestrians.size();
    for (const SimulationFrame::Pedestrian &p : f.pedestrians) {
        d << p.id << p.position << p.heading << p.speed << p.radius << p.type << p.crosswalkId << p.waiting
          << p.queued;
    }
    d << f.crosswalkLamps.size();
    for (const SimulationFrame::Lamp &l : f.crosswalkLamps)
        d << l.id << l.colour;
    d << f.events.size();
    for (const SimulationEvent &e : f.events) {
        d << e.id << e.type << e.timeMs << e.primaryVehicleId << e.secondaryVehicleId << e.position << e.lampId;
    }
    add(d, f.counts);
    for (const QString &name : f.vehicleTypeNames)
        d << name;
    for (qint64 id : f.vehicleTypeIds)
        d << id;
    d << f.triggers.size();
    for (const SimulationTriggerState &t : f.triggers) {
        // The times to collision go in even when their flags say they are not available, so the
        // simulation has to leave a settled value there for two runs to agree.
        d << t.name << t.interactionPoint << t.targetTtcSec << t.currentTtcAvailable << t.currentTtcSec
          << t.actualTtcAvailable << t.actualTtcSec << t.status << t.statusMessage;
    }
    for (const QString &warning : f.warnings)
        d << warning;
    for (const QString &name : f.pedestrianTypeNames)
        d << name;
    d << f.hasScene << f.sceneProgress.loop << f.sceneProgress.segment << f.sceneProgress.nextSegment
      << f.sceneProgress.state << f.obstacles.size();
    for (const QPolygonF &polygon : f.obstacles) {
        for (const QPointF &point : polygon)
            d << point;
    }
    d << f.sceneEgoEntered << f.sceneBackgroundEntered[0] << f.sceneBackgroundEntered[1];
}

// The detector records added since the last call, and how many there are.
class DetectionDigest
{
public:
    // The digest passed in is new for each step, while the positions kept here carry over, so one
    // object has to serve the whole run and be called once a step.
    void add(Digest &d, const SimulationDetections &s)
    {
        addFrom(d, s.collected, mCollected, [&d](const Online::VehiInfoCollected &r) {
            d << r.collectorId << r.vehiId << r.simuInterval << r.drivInterval << r.vehiType << r.length
              << r.desirSpeed << r.avgSpeed << r.acce << r.distFront << r.intervalFront;
        });
        addFrom(d, s.collectedAggregates, mCollectedAggregates, [&d](const Online::VehiInfoAggregated &r) {
            d << r.collectorId << r.timeId << r.fromTime << r.toTime << r.avgSpeed << r.occupancy << r.vehiCount;
        });
        addFrom(d, s.queueCounted, mQueueCounted, [&d](const Online::VehiQueueCounted &r) {
            d << r.counterId << r.timeId << r.fromTime << r.toTime << r.simuTime << r.vehiCount << r.queueLength;
        });
        addFrom(d, s.queueAggregates, mQueueAggregates, [&d](const Online::VehiQueueAggregated &r) {
            d << r.counterId << r.timeId << r.fromTime << r.toTime << r.maxQueueLength << r.minQueueLength
              << r.avgQueueLength << r.avgVehiCount;
        });
        addFrom(d, s.travelled, mTravelled, [&d](const Online::VehiTravelDetected &r) {
            d << r.detectedId << r.vehiId << r.fromTime << r.toTime << r.travelTime << r.travelDistance << r.delay
              << r.desireSpeed;
        });
        addFrom(d, s.travelAggregates, mTravelAggregates, [&d](const Online::VehiTravelAggregated &r) {
            d << r.detectedId << r.timeId << r.fromTime << r.toTime << r.avgTravelTime << r.avgTravelDistance
              << r.avgDelay << r.vehiCount;
        });
    }

private:
    // Takes the records from position seen onwards and then moves seen to the end. With seen at 3
    // and five records, those at 3 and 4 go in and seen becomes 5. If the list has become shorter,
    // say 2 records, it was started afresh and both go in. This keeps a step's cost to its new
    // records instead of the whole history.
    template<class T, class Add>
    static void addFrom(Digest &d, const QList<T> &records, int &seen, Add addRecord)
    {
        // The total goes in even when nothing was added, so a step without new records still
        // compares the lengths.
        d << records.size();
        for (int i = records.size() < seen ? 0 : seen; i < records.size(); ++i)
            addRecord(records[i]);
        seen = records.size();
    }

    // One position per list, counting the records already taken.
    int mCollected = 0;
    int mCollectedAggregates = 0;
    int mQueueCounted = 0;
    int mQueueAggregates = 0;
    int mTravelled = 0;
    int mTravelAggregates = 0;
};

// A plug-in that answers a share of the callbacks it is asked, by the
// vehicle's id, so that the run's answers to plug-ins are taken every step.
class SteeringPlugin : public CustomerSimulator
{
public:
    // Ids divisible by 5 get 80 percent of the speed passed in, so 50 becomes 40. True is returned
    // just where the value was changed.
    bool reCalcdesirSpeed(IVehicle *vehicle, qreal &speed) override
    {
        if (vehicle->id() % 5 != 0)
            return false;
        speed *= 0.8;
        return true;
    }
    // Lowers the limit to 30 for ids divisible by 7 and leaves a smaller one as it is.
    bool calcMaxLimitedSpeed(IVehicle *vehicle, qreal &speed) override
    {
        if (vehicle->id() % 7 != 0)
            return false;
        speed = std::min(speed, 30.0);
        return true;
    }
    // Left is answered for ids 3, 14, 25 and so on, right for 4, 17, 30 and so on. Some ids get
    // yes to both, the first being 69, so that case is run as well.
    bool reCalcToLeftLane(IVehicle *vehicle) override { return vehicle->id() % 11 == 3; }
    bool reCalcToRightLane(IVehicle *vehicle) override { return vehicle->id() % 13 == 4; }
    // Speeds below 10 are left alone, so taking off 1 cannot bring a vehicle under 9 or make its
    // speed negative.
    bool reSetSpeed(IVehicle *vehicle, qreal &speed) override
    {
        if (vehicle->id() % 17 != 0 || speed < 10)
            return false;
        speed -= 1;
        return true;
    }
    // Works on the vehicle itself instead of a value passed in, and so tries the setter as well as
    // the callbacks' answers.
    void initVehicle(IVehicle *vehicle) override
    {
        if (vehicle->id() % 9 == 0)
            vehicle->setDesirSpeed(vehicle->desirSpeed() * 0.9);
    }
    void afterOneStep() override { ++mSteps; }

private:
    qint64 mSteps = 0;
};

// A background participant along the longest lane, an ego participant
// along the next longest, and an obstacle on a third lane for a while.
ScenePlan sceneOf(const SimulationNetwork &network)
{
    // Indexes into the network's paths, lane connectors left out.
    std::vector<int> lanes;
    for (size_t p = 0; p < network.paths.size(); ++p) {
        if (!network.paths[p].isLaneConnector)
            lanes.push_back(int(p));
    }
    // A stable sort keeps lanes of equal length in path order. With a plain sort their order could
    // depend on the standard library, and two builds would then run different scenes.
    std::stable_sort(lanes.begin(), lanes.end(),
                     [&](int a, int b) { return network.paths[size_t(a)].length > network.paths[size_t(b)].length; });
    // Without lanes the plan stays empty. The participants and the obstacle below are added as far
    // as the lanes reach: one lane gives the background alone, two add the ego, three the
    // obstacle.
    ScenePlan plan;
    if (lanes.empty())
        return plan;
    // Eleven points from the start of the path to its end, a tenth of its length apart: a length
    // of 200 gives one every 20.
    const auto lineAlong = [&](int path) {
        QVector<QPointF> line;
        const double length = network.paths[size_t(path)].length;
        for (int i = 0; i <= 10; ++i)
            line.append(network.pointAt(path, length * i / 10, 0));
        return line;
    };
    SceneSegment segment;
    segment.fragmentSceneId = 1;
    segment.name = QStringLiteral("digest");
    SceneParticipant background;
    background.routeId = 101;
    background.name = QStringLiteral("background");
    background.path = lineAlong(lanes[0]);
    // Three departures along the same line, so one route has several vehicles.
    background.dispatchTimes = {0, 20, 45};
    segment.participants.append(background);
    if (lanes.size() > 1) {
        SceneParticipant ego;
        ego.routeId = 102;
        ego.name = QStringLiteral("ego");
        ego.role = SceneParticipant::Role::Ego;
        ego.externalEgoId = -1;
        ego.path = lineAlong(lanes[1]);
        ego.dispatchTimes = {5};
        segment.participants.append(ego);
    }
    if (lanes.size() > 2) {
        const int lane = lanes[2];
        const double at = network.paths[size_t(lane)].length / 2;
        // Filled in by pointAt(), in radians as cos and sin need it.
        double heading = 0;
        const QPointF centre = network.pointAt(lane, at, 0, &heading);
        // Half the obstacle's side along the lane; the next vector is this one turned by a
        // quarter. For heading 0 they are (2, 0) and (0, 2), so the corners lie at (-2, -2), (2,
        // -2), (2, 2) and (-2, 2) from the centre. The result is a 4 by 4 square listed round its
        // outline.
        const QPointF along(std::cos(heading) * 2, std::sin(heading) * 2);
        const QPointF across(-along.y(), along.x());
        SimulationObstacle obstacle;
        obstacle.name = QStringLiteral("obstacle");
        obstacle.polygon << centre - along - across << centre + along - across << centre + along + across
                         << centre - along + across;
        // Both times fall within the default 300 s, so a default run has the obstacle appear and
        // go.
        obstacle.startSec = 30;
        obstacle.endSec = 120;
        segment.obstacles.append(obstacle);
    }
    plan.name = QStringLiteral("digest");
    plan.sceneId = 1;
    plan.segments.append(segment);
    return plan;
}

// Two driven vehicles at the start of the longest lanes: one held on the
// throttle and steered now and then, one put along its lane at a speed.
void addDriven(DrivenVehicles &driven, const SimulationNetwork &network, std::vector<qint64> &ids)
{
    // Goes through the paths in the network's order and takes the first two that are lanes at
    // least 60 long. A network with fewer such lanes gets fewer vehicles, possibly none.
    int placed = 0;
    for (size_t p = 0; p < network.paths.size() && placed < 2; ++p) {
        if (network.paths[p].isLaneConnector || network.paths[p].length < 60)
            continue;
        DrivenVehicleSpec spec;
        // Starts 10 along the lane, and the same call fills in the heading, so the vehicle faces
        // along it.
        spec.position = network.pointAt(int(p), 10, 0, &spec.heading);
        spec.speed = 8;
        // The order matters: steerDriven() treats the first id differently from the second.
        ids.push_back(driven.add(spec));
        ++placed;
    }
}

// The inputs follow from the step number and the position in the list alone, without a clock or
// random numbers, so two builds drive the vehicles alike.
void steerDriven(DrivenVehicles &driven, const std::vector<qint64> &ids, qint64 step)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        DrivenInput input;
        input.tag = quint64(step);
        if (i == 0) {
            input.kind = DrivenInput::Kind::Keys;
            // Integer divisions cut the run into blocks. The throttle is on for steps 0 to 99 and
            // off for 100 to 149, then repeats. Left is held for 70 to 139 of every 350 steps,
            // right for 270 to 359 of every 630. Both are held together at times, first at steps
            // 1530 to 1539.
            input.forward = (step / 50) % 3 != 2;
            input.left = (step / 70) % 5 == 1;
            input.right = (step / 90) % 7 == 3;
        } else {
            input.kind = DrivenInput::Kind::BodyAcceleration;
            // Slows at 0.5 for a hundred steps, then speeds up at 1.0 for the next hundred.
            input.longitudinal = (step / 100) % 2 ? 1.0 : -0.5;
            input.lateral = 0;
        }
        driven.setInput(ids[i], input);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trova-run-digest"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs a .trova network and prints a digest of the run after every step."));
    parser.addHelpOption();
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Simulated seconds (default 300)."),
                                     QStringLiteral("N"));
    const QCommandLineOption driven(QStringLiteral("driven"), QStringLiteral("Add driven vehicles."));
    const QCommandLineOption scene(QStringLiteral("scene"), QStringLiteral("Run a test scene on the network."));
    const QCommandLineOption plugin(QStringLiteral("plugin"), QStringLiteral("Run with a plug-in."));
    parser.addOptions({seconds, driven, scene, plugin});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .trova network to run."));
    // parse() reports a bad option and returns, where process() would print and exit by itself. It
    // does not act on the help option either, which is why that is handled next.
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(parser.errorText(), UsageError);
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (parser.positionalArguments().size() != 1)
        return complain(QStringLiteral("expects one network file."), UsageError);
    bool isNumber = true;
    const double duration = parser.isSet(seconds) ? parser.value(seconds).toDouble(&isNumber) : 300;
    if (!isNumber || !(duration >= 0 && duration <= 1e6))
        return complain(QStringLiteral("--seconds takes a number of seconds."), UsageError);

    TROVA_NET::RoadNet net;
    SimulationNetwork network;
    QString error;
    // The network is built only if the file loaded, so the error text is that of the step that
    // failed.
    if (!TROVA_NET::RoadNetFile::load(parser.positionalArguments()[0], net, &error)
        || !SimulationNetwork::build(net, network, &error))
        return complain(error, Failure);
    const TROVA_NET::RoadRunSettings settings = net.runSettings();
    SimulationOptions options;
    options.seed = quint64(settings.randomSeed);
    // Steps per second turned into whole milliseconds: 20 gives 50, 30 gives 33. The lower bound
    // of 1 keeps a very high rate from rounding to a step of 0, by which the step count below
    // would be divided.
    options.stepMs = qMax(1, qRound(1000.0 / settings.accuracyHz));

    // The scene and the driven vehicles are worked out here because both read the network, which
    // is moved into the simulation further down.
    const ScenePlan plan = parser.isSet(scene) ? sceneOf(network) : ScenePlan();
    // Shared with the simulation: the loop below sets inputs through this pointer and the
    // simulation uses the same object.
    auto drivenVehicles = std::make_shared<DrivenVehicles>();
    std::vector<qint64> drivenIds;
    if (parser.isSet(driven))
        addDriven(*drivenVehicles, network, drivenIds);

    // The network's objects and the plug-in outlive the run, which holds
    // them.
    std::unique_ptr<TROVA_NET::RoadNetInterfaces> objects;
    SteeringPlugin steering;
    if (parser.isSet(plugin))
        objects = std::make_unique<TROVA_NET::RoadNetInterfaces>(net);
    // From here on the local network has been moved from and must not be read.
    Simulation simulation(std::move(network), options);
    if (!plan.isEmpty())
        simulation.setScene(plan);
    if (parser.isSet(driven))
        simulation.setDrivenVehicles(drivenVehicles);
    if (parser.isSet(plugin)) {
        simulation.interfaces(objects.get());
        simulation.setCustomerSimulator(&steering);
        Online::SimuConfig config;
        // An empty text means the run may start; otherwise it is the reason for the refusal.
        // begin() is called only with a plug-in, after the network's objects and the plug-in have
        // been handed over.
        const QString refused = simulation.begin(config);
        if (!refused.isEmpty())
            return complain(refused, Failure);
    }

    QTextStream out(stdout);
    DetectionDigest detections;
    // Rounded up so that the time asked for is covered in full: 1 s at 33 ms is 30.3 steps, so 31
    // are run. A duration of 0 gives no steps, and just the closing line is printed.
    const qint64 steps = qint64(std::ceil(duration * 1000 / simulation.options().stepMs));
    for (qint64 i = 0; i < steps; ++i) {
        // Set before the step, so that the input is in place when the step is computed.
        if (!drivenIds.empty())
            steerDriven(*drivenVehicles, drivenIds, i);
        simulation.step();
        // A fresh digest for each step instead of one running total. A line therefore speaks for
        // its own step, and the first one that differs shows where two runs part.
        Digest d;
        add(d, simulation.frame());
        detections.add(d, simulation.detections());
        for (Simulation::StopUse use : simulation.stopUses())
            d << use;
        for (qint64 served : simulation.facilityServed())
            d << served;
        // The step counts from 0 and the digest is in hexadecimal without leading zeros, so its
        // length can vary.
        out << i << ' ' << QString::number(d.value(), 16) << '\n';
    }
    // A readable summary to close with, which gives an idea of how far two runs have drifted apart
    // when their digests differ.
    const SimulationCounts &c = simulation.counts();
    out << "end " << simulation.timeMs() << " entered " << c.totalEntered() << " left " << c.totalLeft()
        << " collisions " << c.collisions << " near misses " << c.nearMisses << " red " << c.redLightViolations
        << '\n';
    return Success;
}
