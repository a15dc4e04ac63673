#include "VehicleLayerItem.h"

#include <QPainter>
#include <QtMath>

namespace {

const QColor MotorColour(0x4f, 0xc3, 0xf7);
const QColor NonMotorColour(0x8b, 0xd1, 0x6b);

} // namespace

VehicleLayerItem::VehicleLayerItem(const QRectF &area)
    : mArea(area)
{
    // Above the roads and the lamps.
    setZValue(4);
}

void VehicleLayerItem::setFrame(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame)
{
    mFrame = std::move(frame);
    update();
}

void VehicleLayerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!mFrame)
        return;
    painter->setPen(Qt::NoPen);
    if (mDrawing && mDrawing(painter, *mFrame))
        return;
    for (const TROVA_MODEL::SimulationFrame::Vehicle &v : mFrame->vehicles) {
        painter->save();
        painter->translate(v.position);
        painter->rotate(qRadiansToDegrees(v.heading));
        drawVehicle(painter, v);
        painter->restore();
    }
}

void VehicleLayerItem::drawVehicle(QPainter *painter, const TROVA_MODEL::SimulationFrame::Vehicle &vehicle,
                                   const QPainterPath *shape)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(vehicle.nonMotor ? NonMotorColour : MotorColour);
    if (shape)
        painter->drawPath(*shape);
    else
        painter->drawRect(QRectF(-vehicle.length / 2, -vehicle.width / 2, vehicle.length, vehicle.width));
}
