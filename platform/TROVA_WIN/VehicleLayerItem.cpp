#include "VehicleLayerItem.h"

#include <QPainter>
#include <QtMath>

namespace {

const QColor MotorColour(0x4f, 0xc3, 0xf7);
const QColor NonMotorColour(0x8b, 0xd1, 0x6b);
// Vehicles under test, driven by the keyboard or a controller program.
const QColor DrivenColour(0xff, 0x00, 0xff);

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
    for (const TROVA_MODEL::SimulationFrame::Vehicle &v : mFrame->vehicles) {
        painter->save();
        painter->translate(v.position);
        painter->rotate(qRadiansToDegrees(v.heading));
        painter->setBrush(v.driven ? DrivenColour : v.nonMotor ? NonMotorColour : MotorColour);
        painter->drawRect(QRectF(-v.length / 2, -v.width / 2, v.length, v.width));
        painter->restore();
    }
}
