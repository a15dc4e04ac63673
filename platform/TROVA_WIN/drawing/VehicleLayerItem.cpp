#include "VehicleLayerItem.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

const QColor MotorColour(0x4f, 0xc3, 0xf7);
const QColor NonMotorColour(0x8b, 0xd1, 0x6b);
const QColor WalkingColour(0xff, 0x8a, 0x3d);
const QColor WaitingColour(0xe0, 0x3c, 0x31);
const QColor QueuedColour(0xf4, 0xd0, 0x3f);
// Pedestrians are drawn at least this many pixels across their radius.
constexpr qreal MinPedestrianPixels = 4;
// Vehicles under test, driven by the keyboard or a controller program.
const QColor DrivenColour(0xff, 0x00, 0xff);
// The vehicles under test stand out from the traffic round them.
const QColor EgoColour(0xff, 0x4f, 0xd8);

// The colours a vehicle can have, in the order their marks are drawn: the
// vehicles under test over the traffic.
enum ColourIndex { Motor, NonMotor, Ego, Driven };

// A brush shared by every vehicle of a colour: none made while painting.
const QBrush &brushAt(int index)
{
    static const QBrush brushes[VehicleLayerItem::VehicleColourCount] = {
        QBrush(MotorColour), QBrush(NonMotorColour), QBrush(EgoColour), QBrush(DrivenColour)};
    return brushes[index];
}

int colourIndexOf(const TROVA_MODEL::SimulationFrame::Vehicle &vehicle)
{
    const bool ego = vehicle.role == TROVA_MODEL::SimulationFrame::Vehicle::Role::Ego;
    return vehicle.driven ? Driven : ego ? Ego : vehicle.nonMotor ? NonMotor : Motor;
}

} // namespace

QColor VehicleLayerItem::colourOf(const TROVA_MODEL::SimulationFrame::Vehicle &vehicle)
{
    return brushAt(colourIndexOf(vehicle)).color();
}

VehicleLayerItem::VehicleLayerItem(const QRectF &area)
    : mArea(area)
{
    // Above the roads and the lamps.
    setZValue(4);
    // The exposed rectangle lets a repaint of part of the view skip the rest.
    setFlag(ItemUsesExtendedStyleOption);
}

void VehicleLayerItem::setArea(const QRectF &area)
{
    prepareGeometryChange();
    mArea = area;
}

void VehicleLayerItem::setFrame(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame)
{
    mFrame = std::move(frame);
    update();
}

// The point in each vehicle's own frame: within its rectangle, turned its
// way, where the layer draws it.
qint64 VehicleLayerItem::vehicleAt(const QPointF &scenePoint) const
{
    if (!mFrame)
        return 0;
    const QPointF point = mapFromScene(scenePoint);
    for (const TROVA_MODEL::SimulationFrame::Vehicle &vehicle : mFrame->vehicles) {
        if (vehicle.driven)
            continue;
        const QPointF offset = point - vehicle.position;
        const double along = offset.x() * std::cos(vehicle.heading) + offset.y() * std::sin(vehicle.heading);
        const double across = -offset.x() * std::sin(vehicle.heading) + offset.y() * std::cos(vehicle.heading);
        if (std::abs(along) <= vehicle.length / 2 && std::abs(across) <= vehicle.width / 2)
            return vehicle.id;
    }
    return 0;
}

void VehicleLayerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!mFrame)
        return;
    painter->setPen(Qt::NoPen);
    if (mDrawing && mDrawing(painter, *mFrame))
        return;
    // Each vehicle's rectangle turned its way, its corners worked out here:
    // no painter state per vehicle, a brush only when the colour changes,
    // and none drawn outside the part of the layer repainted. A vehicle
    // only a pixel or two long is a mark instead, all of a colour drawn at
    // once after the rectangles.
    const QTransform toDevice = painter->worldTransform();
    const qreal scale = option->levelOfDetailFromTransform(toDevice);
    const QRectF exposed = option->exposedRect.normalized();
    mMarks.clear();
    int brushIndex = -1;
    for (const TROVA_MODEL::SimulationFrame::Vehicle &v : mFrame->vehicles) {
        // Past its half diagonal, without a square root per vehicle.
        const qreal reach = (v.length + v.width) / 2;
        if (v.position.x() + reach < exposed.left() || v.position.x() - reach > exposed.right()
            || v.position.y() + reach < exposed.top() || v.position.y() - reach > exposed.bottom())
            continue;
        const int colour = colourIndexOf(v);
        const qreal pixels = v.length * scale;
        if (DeviceMarks::fits(pixels)) {
            mMarks.add(colour, toDevice.map(v.position), pixels);
            continue;
        }
        if (colour != brushIndex) {
            painter->setBrush(brushAt(colour));
            brushIndex = colour;
        }
        const qreal cosine = std::cos(v.heading);
        const qreal sine = std::sin(v.heading);
        const QPointF along(cosine * v.length / 2, sine * v.length / 2);
        const QPointF across(-sine * v.width / 2, cosine * v.width / 2);
        const QPointF corners[4] = {v.position - along - across, v.position + along - across,
                                    v.position + along + across, v.position - along + across};
        painter->drawConvexPolygon(corners, 4);
    }
    mMarks.draw(painter, brushAt);
    // A pedestrian stays visible however far the view is zoomed out.
    const qreal leastRadius = MinPedestrianPixels / scale;
    const QPen outline(Qt::black, 0);
    painter->setPen(outline);
    for (const TROVA_MODEL::SimulationFrame::Pedestrian &p : mFrame->pedestrians) {
        const qreal radius = std::max(p.radius, leastRadius);
        painter->setBrush(p.waiting ? WaitingColour : p.queued ? QueuedColour : WalkingColour);
        painter->drawEllipse(p.position, radius, radius);
        painter->drawLine(p.position, p.position + radius * QPointF(std::cos(p.heading), std::sin(p.heading)));
    }
}

void VehicleLayerItem::drawVehicle(QPainter *painter, const TROVA_MODEL::SimulationFrame::Vehicle &vehicle,
                                   const QPainterPath *shape)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(brushAt(colourIndexOf(vehicle)));
    if (shape)
        painter->drawPath(*shape);
    else
        painter->drawRect(QRectF(-vehicle.length / 2, -vehicle.width / 2, vehicle.length, vehicle.width));
}
