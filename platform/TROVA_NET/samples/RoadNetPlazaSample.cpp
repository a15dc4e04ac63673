/*
 * Builds one fixed scene: a two-way road, the lamps that stop it at a crosswalk, and the
 * pedestrians who walk over it. The road comes first, since the signal plan needs the ids of its
 * lamps, and the plan next, since the crosswalk's lamps refer to its last phase. The regions, the
 * path and the flow along the path follow. Some coordinates come from the shared constants and
 * others are plain numbers, so a change to the lane width or the crosswalk's place has to be
 * checked against both.
 */
#include "RoadNetPlazaSample.h"

#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadSignalLamp.h"

namespace TROVA_NET {
namespace RoadNetSamples {
namespace {

constexpr qreal RoadLength = 240;
constexpr qreal LaneWidth = 3.5;
// The crosswalk runs across the road here, this wide; the lamps stand 2 m
// before it.
constexpr qreal CrosswalkX = 120;
constexpr qreal CrosswalkWidth = 4;
// 120 - 2 - 2 = 116 m from the start of a carriageway. One distance serves both directions because
// the crosswalk lies halfway along the 240 m road.
constexpr qreal LampDistance = CrosswalkX - CrosswalkWidth / 2 - 2;

// A carriageway of two lanes whose vehicles stop at the crosswalk's lamps;
// the ids of its lamps.
QVector<qint64> addCarriageway(RoadNet &net, const QString &name, QPointF from, QPointF to)
{
    RoadLink *link = net.addLink({from, to});
    link->setName(name);
    link->setSpeedLimit(50);
    QVector<qint64> lamps;
    // A lamp stands on a lane, so the lane is added first and its id passed on. The lamp ids come
    // back in lane order.
    for (int lane = 0; lane < 2; ++lane)
        lamps.append(net.addSignalLampOnLane(net.addLane(link->id(), LaneWidth)->id(), LampDistance)->id());
    return lamps;
}

// Fills in what the regions have in common. Callers set the rest, such as the obstacle flag, the
// colour or the width, on the returned value before they add it to the network.
RoadPedestrianRegion area(const QString &name, RoadPedestrianRegionKind kind, const QVector<QPointF> &points,
                          qint64 layerId)
{
    RoadPedestrianRegion region;
    region.name = name;
    region.kind = kind;
    region.points = points;
    region.layerId = layerId;
    return region;
}

// Works upwards by id: the types go in first, the composition takes their ids, and the flow takes
// the composition's. The shares 0.7, 0.15 and 0.15 add up to 1.
void addPedestrianTraffic(RoadNet &net, qint64 pathId)
{
    RoadPedestrianNet &pedestrians = net.pedestrians();
    // id, template, name, radius and its deviation (m), desired speed and
    // its deviation (m/s), weight and its deviation (kg).
    const RoadPedestrianType adult{0, 1, QStringLiteral("Adult"), 0.25, 0.02, 1.3, 0.15, 70, 10};
    const RoadPedestrianType child{0, 2, QStringLiteral("Child"), 0.18, 0.02, 1.0, 0.1, 30, 5};
    const RoadPedestrianType elderly{0, 3, QStringLiteral("Elderly"), 0.25, 0.02, 0.9, 0.1, 65, 10};
    RoadPedestrianComposition visitors;
    visitors.name = QStringLiteral("Plaza visitors");
    visitors.shares = {{pedestrians.addType(adult)->id, 0.7},
                       {pedestrians.addType(child)->id, 0.15},
                       {pedestrians.addType(elderly)->id, 0.15}};
    RoadPedestrianFlow flow;
    flow.name = QStringLiteral("To the bus stop");
    flow.pathId = pathId;
    flow.compositionId = pedestrians.addComposition(visitors)->id;
    flow.pedestriansPerHour = 600;
    pedestrians.addFlow(flow);

    RoadPedestrianHeatmapSettings heatmap;
    heatmap.densityColors = {{0, QColor(Qt::green)}, {1, QColor(Qt::yellow)}, {2, QColor(Qt::red)}};
    pedestrians.setHeatmapSettings(heatmap);
}

} // namespace

// Adds to the network it is given without clearing it, so it expects an empty one.
void buildPlaza(RoadNet &net)
{
    net.setName(QStringLiteral("Plaza crossing"));
    // Two lanes of 3.5 m around y = 3.5 cover y from 0 to 7, and the other carriageway covers -7
    // to 0, so the two meet at the axis. The order of the end points sets the driving direction.
    const QVector<qint64> eastLamps =
        addCarriageway(net, QStringLiteral("Plaza road east"), {0, LaneWidth}, {RoadLength, LaneWidth});
    const QVector<qint64> westLamps =
        addCarriageway(net, QStringLiteral("Plaza road west"), {RoadLength, -LaneWidth}, {0, -LaneWidth});

    RoadSignalPlan plan;
    plan.name = QStringLiteral("Plaza crossing");
    plan.controllerId = net.addSignalController({0, plan.name})->id;
    RoadSignalPlan::Phase road;
    road.name = QStringLiteral("Road");
    road.lampIds = eastLamps + westLamps;
    // This phase lists no lamp ids: the crosswalk's lamps are made later and name the phase
    // instead.
    RoadSignalPlan::Phase walk;
    walk.name = QStringLiteral("Crosswalk");
    plan.phases = {road, walk};
    // One turn for each phase, in the same order, so the phases must be in the plan before this
    // call.
    plan.runInTurn({RoadSignalPlan::Turn{30, 3, 2}, RoadSignalPlan::Turn{15, 3, 5}});
    // The id is read from the plan as added, and the crosswalk's phase is found by its place at
    // the end. A phase put after it would be taken instead.
    const qint64 walkPhase = net.addSignalPlan(plan)->phases.last().id;

    RoadPedestrianNet &pedestrians = net.pedestrians();
    const qint64 ground = pedestrians.addLayer({0, QStringLiteral("Ground"), 0, true, false})->id;
    using Kind = RoadPedestrianRegionKind;
    // The road's edge is at 7 m from the axis, and 2 m more make 9. The plaza ends at y = -9 and
    // the platform begins at y = 9.
    const qreal kerb = 2 * LaneWidth + 2;
    pedestrians.addRegion(area(QStringLiteral("Plaza"), Kind::Rectangle, {{60, -60}, {180, -kerb}}, ground));
    // The box from (134, -42) to (148, -28) lies within the plaza, and the path below stays at x =
    // 120 or less, clear of it.
    RoadPedestrianRegion fountain = area(QStringLiteral("Fountain"), Kind::Ellipse, {{134, -42}, {148, -28}}, ground);
    fountain.obstacle = true;
    fountain.color = QColor(0x5f, 0x9e, 0xd6);
    pedestrians.addRegion(fountain);
    RoadPedestrianRegion platform =
        area(QStringLiteral("Bus stop platform"), Kind::Rectangle, {{95, kerb}, {145, 40}}, ground);
    platform.boarding = true;
    platform.color = QColor(0xe6, 0xd2, 0xa0);
    pedestrians.addRegion(platform);
    // The ends at y = -10 and 10 reach 1 m into the plaza and the platform, so the three regions
    // overlap and leave no gap to cross.
    RoadPedestrianRegion crosswalk =
        area(QStringLiteral("Crosswalk"), Kind::Crosswalk, {{CrosswalkX, -kerb - 1}, {CrosswalkX, kerb + 1}}, ground);
    crosswalk.width = CrosswalkWidth;
    crosswalk.color = QColor(Qt::white);
    crosswalk.lamps = {{0, QStringLiteral("Crosswalk south"), true, walkPhase},
                       {0, QStringLiteral("Crosswalk north"), false, walkPhase}};
    pedestrians.addRegion(crosswalk);

    RoadPedestrianPath path;
    path.name = QStringLiteral("Plaza to the bus stop");
    // The third and fourth points, at y = -10.5 and 10.5, lie just beyond the crosswalk's ends, so
    // the path between them runs along its axis. The last point is on the platform.
    for (const QPointF &point : {QPointF(75, -50), QPointF(105, -22), QPointF(CrosswalkX, -kerb - 1.5),
                                 QPointF(CrosswalkX, kerb + 1.5), QPointF(CrosswalkX, 30)})
        path.points.append({0, point, 0.5});
    addPedestrianTraffic(net, pedestrians.addPath(path)->id);
}

} // namespace RoadNetSamples
} // namespace TROVA_NET
