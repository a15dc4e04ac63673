/*
 * Paints the vehicles and pedestrians of one simulation frame inside a single graphics item.
 * setFrame swaps the shared frame and asks for a repaint, and paint reads whatever frame is held
 * then, drawing pedestrians over vehicles.
 */
#include "VehicleLayerItem.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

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

} // namespace

VehicleLayerItem::VehicleLayerItem(const QRectF &area)
    : mArea(area)
{
    // Above the roads and the lamps.
    setZValue(4);
}

void VehicleLayerItem::setFrame(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame)
{
    // Sharing ownership keeps the frame alive between repaints; null is allowed and leaves the
    // layer blank.
    mFrame = std::move(frame);
    update();
}

void VehicleLayerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!mFrame)
        return;
    painter->setPen(Qt::NoPen);
    for (const TROVA_MODEL::SimulationFrame::Vehicle &v : mFrame->vehicles) {
        painter->save();
        painter->translate(v.position);
        // Headings are in radians. Moving to the position first makes the rectangle turn about its
        // own centre.
        painter->rotate(qRadiansToDegrees(v.heading));
        painter->setBrush(v.nonMotor ? NonMotorColour : MotorColour);
        painter->drawRect(QRectF(-v.length / 2, -v.width / 2, v.length, v.width));
        painter->restore();
    }
    // A pedestrian stays visible however far the view is zoomed out.
    const qreal leastRadius = MinPedestrianPixels / option->levelOfDetailFromTransform(painter->worldTransform());
    // Width 0 is a cosmetic pen, one pixel wide at any zoom.
    const QPen outline(Qt::black, 0);
    painter->setPen(outline);
    for (const TROVA_MODEL::SimulationFrame::Pedestrian &p : mFrame->pedestrians) {
        // At 2 pixels per metre the least radius is 4 / 2 = 2 metres; at 20 it is 0.2, and a
        // larger real radius wins.
        const qreal radius = std::max(p.radius, leastRadius);
        painter->setBrush(p.waiting ? WaitingColour : p.queued ? QueuedColour : WalkingColour);
        painter->drawEllipse(p.position, radius, radius);
        painter->drawLine(p.position, p.position + radius * QPointF(std::cos(p.heading), std::sin(p.heading)));
    }
}
