/*
 * Builds vehicle status records from one of two sources: the live objects of a run, or a single
 * frame. Both reach the same conversion, because the live path first copies each vehicle's step
 * into a frame vehicle and hands that to motionOf(). What a frame vehicle cannot tell is then
 * added per source: the live path asks the vehicle object, while the frame path looks the lane up
 * in the road network, if it is given one.
 */
#include "HostVehicleStatus.h"

#include "ModelVehicle.h"
#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "SimulationFrame.h"
#include "SimulationInterfaces.h"
#include "SimulationNetwork.h"
#include "VehicleLayerItem.h"

#include <QtMath>

#include <ILink.h>
#include <IVehicle.h>
#include <IVehicleDriving.h>
#include <InterfaceUnits.h>
#include <algorithm>

namespace Units = TROVA_NET::InterfaceUnits;
using TROVA_MODEL::SimulationFrame;

namespace HostVehicleStatus {

namespace {

// Speeds are held in m/s and Units::speed() is handed km/h: 10 m/s goes in as 36.
constexpr double KmhPerMs = 3.6;

// What a frame's vehicle tells of itself: size, motion, place and the kind
// of road, at the step's time; the colour the view draws it in.
Online::VehicleStatus motionOf(const SimulationFrame::Vehicle &vehicle, qint64 timeMs, qint64 steps, UnitOfMeasure unit)
{
    // Type, road, lane number and distance to the lane's end are not set here; the callers add
    // them afterwards.
    Online::VehicleStatus status;
    status.vehiId = long(vehicle.id);
    status.mrLength = Units::length(vehicle.length, unit);
    status.mrWidth = Units::length(vehicle.width, unit);
    status.mColor = VehicleLayerItem::colourOf(vehicle);
    status.mrDatetime = long(timeMs);
    status.mrSpeed = Units::speed(vehicle.speed * KmhPerMs, unit);
    // Only the metres of an acceleration depend on the unit, the seconds do not, so the length
    // conversion serves.
    status.mrAcce = Units::length(vehicle.acceleration, unit);
    const QPointF point = Units::point(vehicle.position, unit);
    status.mPoint = QVector3D(float(point.x()), float(point.y()), 0.0f);
    // Headings are in radians, the status in degrees: pi / 2 becomes 90, whatever the unit.
    status.mrAngle = qRadiansToDegrees(vehicle.heading);
    status.mEuler = QVector3D(0.0f, 0.0f, float(status.mrAngle));
    status.mrBatchNumber = long(steps);
    status.roadType = vehicle.onLaneConnector ? QStringLiteral("LaneConnector") : QStringLiteral("Link");
    return status;
}

// The lane or lane connector the frame's vehicle is on, found in the
// network: its number (a lane connector's from-lane's), its road, and how
// far its end lies beyond the vehicle's middle.
void placeOnNetwork(Online::VehicleStatus &status, const SimulationFrame::Vehicle &vehicle,
                    const TROVA_NET::RoadNet &net, UnitOfMeasure unit)
{
    // An id the network does not have returns early, leaving road, lane number and distance as
    // motionOf() left them.
    QVector<QPointF> line;
    qreal length = 0;
    if (!vehicle.onLaneConnector) {
        const TROVA_NET::RoadLane *lane = net.lane(vehicle.laneId);
        if (!lane)
            return;
        status.mrLaneNumber = lane->number();
        status.mrRoadId = long(lane->link()->id());
        line = lane->centerLine();
        length = lane->length();
    } else {
        const TROVA_NET::RoadLaneConnector *laneConnector = net.laneConnector(vehicle.laneId);
        if (!laneConnector)
            return;
        status.mrLaneNumber = laneConnector->fromLane()->number();
        status.mrRoadId = long(laneConnector->connector()->id());
        line = laneConnector->centerLine();
        length = laneConnector->length();
    }
    // With a length of 100 m, a middle at 97.5 m leaves 2.5 m; one measured at 100.2 m gives 0
    // rather than a negative distance. The clamp works in metres, before the conversion.
    const qreal along = TROVA_NET::RoadGeometry::distanceAlong(line, vehicle.position);
    status.mrDistToLaneEnd = Units::length(std::max<qreal>(0, length - along), unit);
}

} // namespace

// The step number is checked and the vehicles are read inside one readStep() call, so both belong
// to the same reading.
QList<Online::VehicleStatus> ofRun(const TROVA_MODEL::SimulationInterfaces &objects, long batchNumber,
                                   UnitOfMeasure unit)
{
    const TROVA_MODEL::SimulationNetwork &network = objects.network();
    return objects.readStep([&] {
        QList<Online::VehicleStatus> list;
        const qint64 steps = objects.batchNumber();
        // Batch number 0 takes whichever step is current; another number must match it, so asking
        // for 119 at step 120 gives an empty list.
        if (batchNumber != 0 && batchNumber != steps)
            return list;
        for (IVehicle *object : objects.vehicles()) {
            // The cast is unchecked: it relies on vehicles() listing nothing but ModelVehicle
            // objects.
            auto *model = static_cast<TROVA_MODEL::ModelVehicle *>(object);
            const TROVA_MODEL::VehicleStep &step = model->step();
            const TROVA_MODEL::ModelVehicle::Settings settings = model->settings();
            const int path = step.path.get();
            // The braces give the members not filled below a defined value, since motionOf()
            // passes the whole record on to colourOf().
            SimulationFrame::Vehicle vehicle{};
            vehicle.id = object->id();
            vehicle.length = step.length.get();
            vehicle.width = step.width.get();
            vehicle.speed = step.speed.get();
            vehicle.acceleration = step.acceleration.get();
            // A negative type turns into a huge size_t and fails the bound check, so the table is
            // not indexed with it.
            vehicle.nonMotor = size_t(settings.type) < network.vehicleTypes.size()
                               && network.vehicleTypes[size_t(settings.type)].nonMotor;
            vehicle.onLaneConnector = network.paths[size_t(path)].isLaneConnector;
            // The step's position is the vehicle's front, the status wants its middle: front 30 m
            // and length 5 m give 27.5 m, and a front at 1 m is held at 0. The call also writes
            // the heading, so it must come before motionOf().
            vehicle.position = network.pointAt(path, std::max(0.0, step.position.get() - vehicle.length / 2),
                                               step.lateral.get(), &vehicle.heading);
            Online::VehicleStatus status = motionOf(vehicle, objects.timeMs(), steps, unit);
            // A colour a script gave the vehicle, when it names one.
            if (QColor::isValidColor(settings.color))
                status.mColor = QColor(settings.color);
            status.vehiType = object->vehicleTypeCode();
            status.startLinkId = object->startLink() ? object->startLink()->id() : 0;
            status.startSimuTime = object->startSimuTime();
            status.mrRoadId = object->roadId();
            status.mrParkingCount = objects.parkingCount(object);
            // Without a driving object the distance driven, lane number and distance to the end
            // keep their initial values.
            if (IVehicleDriving *driving = object->vehicleDriving()) {
                status.mrDrivDistance = driving->getVehiDrivDistance(unit);
                status.mrLaneNumber = driving->laneNumber();
                status.mrDistToLaneEnd = driving->distToEndpoint(false, true, unit);
            }
            list.append(status);
        }
        return list;
    });
}

// Start link, start time, parking count and distance driven are not filled in here, unlike in
// ofRun().
QList<Online::VehicleStatus> ofFrame(const SimulationFrame &frame, const TROVA_NET::RoadNet *net, long batchNumber,
                                     UnitOfMeasure unit)
{
    QList<Online::VehicleStatus> list;
    if (batchNumber != 0 && batchNumber != frame.steps)
        return list;
    list.reserve(frame.vehicles.size());
    for (const SimulationFrame::Vehicle &vehicle : frame.vehicles) {
        Online::VehicleStatus status = motionOf(vehicle, frame.timeMs, frame.steps, unit);
        // A frame's type is an index into its table of type ids; a negative index, or one the
        // table lacks, gives 0.
        status.vehiType = vehicle.type >= 0 ? long(frame.vehicleTypeIds.value(vehicle.type)) : 0;
        // Without a network the vehicle is still listed, with its motion but no road or lane
        // number.
        if (net)
            placeOnNetwork(status, vehicle, *net, unit);
        list.append(status);
    }
    return list;
}

} // namespace HostVehicleStatus
