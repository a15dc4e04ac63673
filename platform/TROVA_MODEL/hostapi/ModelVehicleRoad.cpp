#include "ModelVehicle.h"

#include "PlaneMath.h"
#include "PublishedRun.h"
#include "SimulationNetwork.h"
#include "VehicleControl.h"

#include <QLineF>

#include <ISection.h>
#include <InterfaceUnits.h>
#include <NetItemType.h>
#include <algorithm>
#include <cmath>

using namespace TROVA_NET;

namespace TROVA_MODEL {
namespace {

constexpr double DegreesPerRadian = 180 / M_PI;

// Where a vehicle is: its path and the place of its front along it.
struct Place
{
    int path = -1;
    double position = 0;
    double lateral = 0;
    double length = 0;
    double width = 0;
};

Place placeOf(const PublishedRun &run, const VehicleStep &step)
{
    return run.readStep([&] {
        return Place{step.path.get(), step.position.get(), step.lateral.get(), step.length.get(), step.width.get()};
    });
}

} // namespace

ILink *ModelVehicle::startLink()
{
    return mRun.linkObject(mStartLink);
}

long ModelVehicle::startSimuTime()
{
    return long(mEnteredMs);
}

// The interface object of its link or connector, as an opaque address.
void *ModelVehicle::road()
{
    return mRun.sectionObject(mStep.path.get());
}

long ModelVehicle::roadId()
{
    const int path = mStep.path.get();
    if (path < 0)
        return 0;
    const SimulationNetwork &n = mRun.network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    return long(p.isLaneConnector ? n.connectors[size_t(p.section)].id : n.links[size_t(p.section)].id);
}

ISection *ModelVehicle::section()
{
    return mRun.sectionObject(mStep.path.get());
}

bool ModelVehicle::roadIsLink()
{
    const int path = mStep.path.get();
    return path >= 0 && !mRun.network().paths[size_t(path)].isLaneConnector;
}

QString ModelVehicle::roadName()
{
    ISection *road = section();
    return road ? road->name() : QString();
}

ILaneObject *ModelVehicle::laneObj()
{
    return mRun.laneObjectOf(mStep.path.get());
}

// On a lane connector: the lane it came from and the one it goes to; on a
// lane: that lane and the lane its next lane connector leads to.
long ModelVehicle::laneId()
{
    const int path = mStep.path.get();
    if (path < 0)
        return 0;
    const SimulationNetwork &n = mRun.network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    return long(p.isLaneConnector ? n.paths[size_t(p.fromLane)].id : p.id);
}

long ModelVehicle::toLaneId()
{
    const auto [path, next] = mRun.readStep([this] { return std::pair(mStep.path.get(), mStep.laneConnector.get()); });
    if (path < 0)
        return 0;
    const SimulationNetwork &n = mRun.network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    const int to = p.isLaneConnector ? p.toLane : (next >= 0 ? n.paths[size_t(next)].toLane : -1);
    return to >= 0 ? long(n.paths[size_t(to)].id) : 0;
}

ILane *ModelVehicle::lane()
{
    const int path = mStep.path.get();
    if (path < 0)
        return nullptr;
    const SimulationNetwork::Path &p = mRun.network().paths[size_t(path)];
    return mRun.laneOf(p.isLaneConnector ? p.fromLane : path);
}

ILane *ModelVehicle::toLane()
{
    const long id = toLaneId();
    return id ? mRun.laneOf(mRun.laneIndex(id)) : nullptr;
}

ILaneConnector *ModelVehicle::laneConnector()
{
    return mRun.laneConnectorOf(mStep.path.get());
}

ILaneConnector *ModelVehicle::nextLaneConnector()
{
    const auto [path, next] = mRun.readStep([this] { return std::pair(mStep.path.get(), mStep.laneConnector.get()); });
    if (path < 0 || mRun.network().paths[size_t(path)].isLaneConnector)
        return nullptr;
    return mRun.laneConnectorOf(next);
}

// The segment of its path's center line that holds its front.
int ModelVehicle::segmIndex()
{
    const Place place = placeOf(mRun, mStep);
    if (place.path < 0)
        return 0;
    const SimulationNetwork &n = mRun.network();
    const SimulationNetwork::Path &p = n.paths[size_t(place.path)];
    const auto begin = n.pointDistances.begin() + p.pointBegin;
    const auto end = n.pointDistances.begin() + p.pointEnd;
    const auto after = std::upper_bound(begin + 1, end - 1, place.position);
    return int(after - begin) - 1;
}

long ModelVehicle::currBatchNumber()
{
    return long(mRun.batchNumber());
}

int ModelVehicle::roadType()
{
    return roadIsLink() ? NetItemType::GLinkType : NetItemType::GConnectorType;
}

// The center line of its lane or lane connector.
QList<QPointF> ModelVehicle::lLaneObjectVertex(UnitOfMeasure unit)
{
    const int path = mStep.path.get();
    if (path < 0)
        return {};
    const SimulationNetwork &n = mRun.network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    QVector<QPointF> points(n.points.begin() + p.pointBegin, n.points.begin() + p.pointEnd);
    return InterfaceUnits::points(points, unit);
}

// Sets its speed now (below 0: its desired speed) and answers it.
qreal ModelVehicle::initSpeed(qreal speed, UnitOfMeasure unit)
{
    if (!std::isfinite(speed))
        return currSpeed(unit);
    const double wanted = speed < 0 ? desirSpeed() / KmhPerMs : InterfaceUnits::kmh(speed, unit) / KmhPerMs;
    change([this, wanted](VehicleControl &control, Settings &) { control.setSpeed(mSlot, wanted); });
    return InterfaceUnits::speed(wanted * KmhPerMs, unit);
}

// Lane numbers count from the right, from 0, on the link it is on (or
// comes from). A distance or speed below 0 keeps the vehicle's own.
void ModelVehicle::initLane(int laneNumber, qreal dist, qreal speed, UnitOfMeasure unit)
{
    const Place place = placeOf(mRun, mStep);
    if (place.path < 0)
        return;
    const SimulationNetwork &n = mRun.network();
    const SimulationNetwork::Path &p = n.paths[size_t(place.path)];
    const SimulationNetwork::Link &link =
        n.links[size_t(p.isLaneConnector ? n.connectors[size_t(p.section)].fromLink : p.section)];
    if (laneNumber < 0 || laneNumber >= link.laneCount)
        return;
    const double along = dist < 0 ? (p.isLaneConnector ? 0 : place.position) : InterfaceUnits::metres(dist, unit);
    placeOn(link.firstLane + laneNumber, along, speed < 0 ? -1 : InterfaceUnits::kmh(speed, unit) / KmhPerMs);
}

// The lane connector between those lanes of the connector it is on, or
// else of the connector it goes to next.
void ModelVehicle::initLaneConnector(int laneNumber, int toLaneNumber, qreal dist, qreal speed, UnitOfMeasure unit)
{
    const auto [path, nextConnector] =
        mRun.readStep([this] { return std::pair(mStep.path.get(), mStep.nextConnector.get()); });
    if (path < 0)
        return;
    const SimulationNetwork &n = mRun.network();
    const SimulationNetwork::Path &p = n.paths[size_t(path)];
    const int connector = p.isLaneConnector ? p.section : nextConnector;
    if (connector < 0)
        return;
    for (int laneConnector : mRun.laneConnectorsOf(connector)) {
        const SimulationNetwork::Path &c = n.paths[size_t(laneConnector)];
        if (n.paths[size_t(c.fromLane)].number == laneNumber && n.paths[size_t(c.toLane)].number == toLaneNumber) {
            placeOn(laneConnector, dist < 0 ? 0 : InterfaceUnits::metres(dist, unit),
                    speed < 0 ? -1 : InterfaceUnits::kmh(speed, unit) / KmhPerMs);
            return;
        }
    }
}

IRouting *ModelVehicle::routing()
{
    return mRun.routingObject(mStep.routing.get());
}

// The middle of the vehicle.
QPointF ModelVehicle::pos(UnitOfMeasure unit)
{
    const Place place = placeOf(mRun, mStep);
    if (place.path < 0)
        return {};
    return InterfaceUnits::point(
        mRun.network().pointAt(place.path, std::max(0.0, place.position - place.length / 2), place.lateral), unit);
}

qreal ModelVehicle::zValue(UnitOfMeasure unit)
{
    return InterfaceUnits::length(mDriving.height(), unit);
}

qreal ModelVehicle::v3z()
{
    return mDriving.height();
}

qreal ModelVehicle::acce(UnitOfMeasure unit)
{
    return InterfaceUnits::length(mStep.acceleration.get(), unit);
}

qreal ModelVehicle::currSpeed(UnitOfMeasure unit)
{
    return InterfaceUnits::speed(mStep.speed.get() * KmhPerMs, unit);
}

qreal ModelVehicle::preSpeed()
{
    return mStep.previousSpeed.get() * KmhPerMs;
}

// Degrees clockwise from north (up on screen), the way it drives; or the
// angle a script set on its driving.
qreal ModelVehicle::angle()
{
    qreal set = 0;
    if (mDriving.angleSet(&set))
        return set;
    const Place place = placeOf(mRun, mStep);
    if (place.path < 0)
        return 0;
    double heading = 0;
    mRun.network().pointAt(place.path, std::max(0.0, place.position - place.length / 2), place.lateral, &heading);
    const double degrees = std::fmod(heading * DegreesPerRadian + 90, 360);
    return degrees < 0 ? degrees + 360 : degrees;
}

QPolygonF ModelVehicle::boundingPolygon()
{
    const Place place = placeOf(mRun, mStep);
    if (place.path < 0)
        return {};
    double heading = 0;
    const QPointF middle =
        mRun.network().pointAt(place.path, std::max(0.0, place.position - place.length / 2), place.lateral, &heading);
    const QPointF along(std::cos(heading) * place.length / 2, std::sin(heading) * place.length / 2);
    const QPointF across(-std::sin(heading) * place.width / 2, std::cos(heading) * place.width / 2);
    return QPolygonF({middle + along - across, middle + along + across, middle - along + across,
                      middle - along - across, middle + along - across});
}

// Neighbours from the published lists (front first), read under their
// lock: on its own path the ones before and after it, beyond its path's
// ends the last vehicle on the next two paths of its way and the nearest
// first one on the paths that lead into it; on the lane beside it the
// nearest with its front at or ahead of this one's front, and the nearest
// behind. Gaps are bumper to bumper (below 0 while side by side).
ModelVehicle::Neighbour ModelVehicle::neighbour(int side, bool ahead)
{
    const auto lock = mRun.lockLists();
    const SimulationNetwork &n = mRun.network();
    const int path = mStep.path.get();
    if (path < 0)
        return {};
    const SimulationNetwork::Path &here = n.paths[size_t(path)];
    const double position = mStep.position.get();
    const double length = mStep.length.get();
    // The other's front `offset` metres further along this vehicle's path.
    const auto seen = [&](ModelVehicle *other, double offset) {
        const double front = offset + other->mStep.position.get();
        return Neighbour{other, ahead ? front - other->mStep.length.get() - position : position - length - front,
                         other->mStep.speed.get()};
    };
    if (side != 0) {
        const int lane = here.isLaneConnector ? -1 : (side > 0 ? here.left : here.right);
        if (lane < 0)
            return {};
        const std::vector<ModelVehicle *> &on = mRun.vehiclesOn(lane);
        const auto behind = std::partition_point(
            on.begin(), on.end(), [&](ModelVehicle *other) { return other->mStep.position.get() >= position; });
        if (ahead)
            return behind == on.begin() ? Neighbour{} : seen(*(behind - 1), 0);
        return behind == on.end() ? Neighbour{} : seen(*behind, 0);
    }
    const std::vector<ModelVehicle *> &on = mRun.vehiclesOn(path);
    const auto self = std::find(on.begin(), on.end(), this);
    if (self == on.end())
        return {};
    if (ahead && self != on.begin())
        return seen(*(self - 1), 0);
    if (!ahead && self + 1 != on.end())
        return seen(*(self + 1), 0);
    if (ahead) {
        int next = here.isLaneConnector ? here.toLane : mStep.laneConnector.get();
        double offset = here.length;
        for (int hop = 0; next >= 0 && hop < 2; ++hop) {
            const std::vector<ModelVehicle *> &there = mRun.vehiclesOn(next);
            if (!there.empty())
                return seen(there.back(), offset);
            offset += n.paths[size_t(next)].length;
            next = n.paths[size_t(next)].isLaneConnector ? n.paths[size_t(next)].toLane : -1;
        }
        return {};
    }
    Neighbour nearest;
    const auto consider = [&](int from) {
        const std::vector<ModelVehicle *> &there = mRun.vehiclesOn(from);
        if (there.empty())
            return;
        const Neighbour candidate = seen(there.front(), -n.paths[size_t(from)].length);
        if (!nearest.vehicle || candidate.gap < nearest.gap)
            nearest = candidate;
    };
    if (here.isLaneConnector) {
        consider(here.fromLane);
    } else {
        for (int i = here.inBegin; i < here.inEnd; ++i)
            consider(n.incoming[size_t(i)]);
    }
    return nearest;
}

IVehicle *ModelVehicle::vehicleFront()
{
    return neighbour(0, true).vehicle;
}

IVehicle *ModelVehicle::vehicleRear()
{
    return neighbour(0, false).vehicle;
}

IVehicle *ModelVehicle::vehicleLFront()
{
    return neighbour(1, true).vehicle;
}

IVehicle *ModelVehicle::vehicleLRear()
{
    return neighbour(1, false).vehicle;
}

IVehicle *ModelVehicle::vehicleRFront()
{
    return neighbour(-1, true).vehicle;
}

IVehicle *ModelVehicle::vehicleRRear()
{
    return neighbour(-1, false).vehicle;
}

// 0 without a neighbour.
qreal ModelVehicle::neighbourGap(int side, bool ahead, UnitOfMeasure unit)
{
    const Neighbour other = neighbour(side, ahead);
    return other.vehicle ? InterfaceUnits::length(other.gap, unit) : 0;
}

qreal ModelVehicle::neighbourSpeed(int side, bool ahead, UnitOfMeasure unit)
{
    const Neighbour other = neighbour(side, ahead);
    return other.vehicle ? InterfaceUnits::speed(other.speed * KmhPerMs, unit) : 0;
}

// Seconds until this one reaches the rear of the one ahead, or the one
// behind this one's rear, at its speed; 0 without a neighbour or standing.
qreal ModelVehicle::headway(bool ahead)
{
    const Neighbour other = neighbour(0, ahead);
    const double speed = other.vehicle ? (ahead ? mStep.speed.get() : other.speed) : 0;
    return speed > 0 ? std::max(other.gap, 0.0) / speed : 0;
}

qreal ModelVehicle::vehiDistFront(UnitOfMeasure unit)
{
    return neighbourGap(0, true, unit);
}

qreal ModelVehicle::vehiSpeedFront(UnitOfMeasure unit)
{
    return neighbourSpeed(0, true, unit);
}

qreal ModelVehicle::vehiDistRear(UnitOfMeasure unit)
{
    return neighbourGap(0, false, unit);
}

qreal ModelVehicle::vehiSpeedRear(UnitOfMeasure unit)
{
    return neighbourSpeed(0, false, unit);
}

qreal ModelVehicle::vehiHeadwayFront(UnitOfMeasure)
{
    return headway(true);
}

qreal ModelVehicle::vehiHeadwaytoRear(UnitOfMeasure)
{
    return headway(false);
}

qreal ModelVehicle::vehiDistLLaneFront(UnitOfMeasure unit)
{
    return neighbourGap(1, true, unit);
}

qreal ModelVehicle::vehiSpeedLLaneFront(UnitOfMeasure unit)
{
    return neighbourSpeed(1, true, unit);
}

qreal ModelVehicle::vehiDistLLaneRear(UnitOfMeasure unit)
{
    return neighbourGap(1, false, unit);
}

qreal ModelVehicle::vehiSpeedLLaneRear(UnitOfMeasure unit)
{
    return neighbourSpeed(1, false, unit);
}

qreal ModelVehicle::vehiDistRLaneFront(UnitOfMeasure unit)
{
    return neighbourGap(-1, true, unit);
}

qreal ModelVehicle::vehiSpeedRLaneFront(UnitOfMeasure unit)
{
    return neighbourSpeed(-1, true, unit);
}

qreal ModelVehicle::vehiDistRLaneRear(UnitOfMeasure unit)
{
    return neighbourGap(-1, false, unit);
}

qreal ModelVehicle::vehiSpeedRLaneRear(UnitOfMeasure unit)
{
    return neighbourSpeed(-1, false, unit);
}

} // namespace TROVA_MODEL
