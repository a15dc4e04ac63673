#include "PedestrianNetworkItem.h"

#include "RoadNetworkItems.h"
#include "RoadPedestrianNet.h"

#include <QLineF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// Crosswalk stripes: this wide, this far apart.
constexpr qreal StripeWidth = 0.5;
constexpr qreal StripeStep = 1.0;
constexpr qreal LampRadius = 0.6;
constexpr qreal MinLampPixels = 4;
const QColor DarkLamp(0x80, 0x80, 0x80);

QPointF unit(QPointF v)
{
    const qreal length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

// The white blocks across a crosswalk, along its length.
QVector<QPolygonF> stripesOf(const TROVA_NET::RoadPedestrianRegion &crosswalk)
{
    const QPointF start = crosswalk.points[0];
    const QPointF axis = unit(crosswalk.points[1] - start);
    const QPointF across(-axis.y() * crosswalk.width / 2, axis.x() * crosswalk.width / 2);
    const qreal length = QLineF(start, crosswalk.points[1]).length();
    QVector<QPolygonF> stripes;
    for (qreal along = StripeStep / 2; along + StripeWidth <= length; along += StripeStep) {
        const QPointF a = start + axis * along;
        const QPointF b = a + axis * StripeWidth;
        stripes.append(QPolygonF({a - across, b - across, b + across, a + across}));
    }
    return stripes;
}

} // namespace

PedestrianNetworkItem::PedestrianNetworkItem(const TROVA_NET::RoadPedestrianNet &pedestrians)
{
    // Below the roads' lamps and the traffic, above the roads: a crosswalk
    // lies over the road it crosses.
    setZValue(2);
    for (const TROVA_NET::RoadPedestrianRegion &region : pedestrians.regions()) {
        const bool crosswalk = region.kind == TROVA_NET::RoadPedestrianRegionKind::Crosswalk;
        Region drawn{TROVA_NET::RoadPedestrianNet::outline(region), region.color, region.obstacle,
                     crosswalk ? stripesOf(region) : QVector<QPolygonF>()};
        mBounds |= drawn.outline.boundingRect();
        mRegions.append(drawn);
        for (const TROVA_NET::RoadCrosswalkLamp &lamp : region.lamps) {
            const QPointF axis = unit(region.points[1] - region.points[0]);
            const QPointF side(-axis.y() * (region.width / 2 + LampRadius), axis.x() * (region.width / 2 + LampRadius));
            // At the end its walkers set off from, on their right.
            mLamps.append({lamp.id, lamp.positive ? region.points[0] - side : region.points[1] + side});
        }
    }
    for (const TROVA_NET::RoadPedestrianPath &path : pedestrians.paths()) {
        QPolygonF line;
        for (const TROVA_NET::RoadPedestrianPath::Point &point : path.points)
            line.append(point.position);
        mBounds |= line.boundingRect();
        mPaths.append(line);
    }
    mBounds.adjust(-2, -2, 2, 2);
}

void PedestrianNetworkItem::setFrame(const TROVA_MODEL::SimulationFrame *frame)
{
    mColours.clear();
    if (frame) {
        for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame->crosswalkLamps)
            mColours.insert(lamp.id, lamp.colour);
    }
    update();
}

void PedestrianNetworkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->setPen(Qt::NoPen);
    for (const Region &region : qAsConst(mRegions)) {
        QColor fill = region.colour;
        fill.setAlpha(region.obstacle ? 200 : region.stripes.isEmpty() ? 70 : 40);
        painter->setBrush(fill);
        painter->drawPolygon(region.outline);
        painter->setBrush(region.colour);
        for (const QPolygonF &stripe : region.stripes)
            painter->drawPolygon(stripe);
    }
    QPen line(QColor(0xff, 0xd1, 0x66), 0.25, Qt::DashLine);
    line.setCosmetic(false);
    painter->setPen(line);
    painter->setBrush(Qt::NoBrush);
    for (const QPolygonF &path : qAsConst(mPaths))
        painter->drawPolyline(path);
    // A lamp stays visible however far the view is zoomed out.
    const qreal radius =
        std::max(LampRadius, MinLampPixels / option->levelOfDetailFromTransform(painter->worldTransform()));
    painter->setPen(Qt::NoPen);
    for (const Lamp &lamp : qAsConst(mLamps)) {
        painter->setBrush(lampColour(mColours.value(lamp.id, TROVA_MODEL::LampColour::Off), DarkLamp));
        painter->drawEllipse(lamp.position, radius, radius);
    }
}
