/*
 * Draws links and connector areas as graphics items, links above the areas. The constructors work
 * out outlines, edges and the label's place once, and a paint then asks the plug-in's callbacks
 * first whether the plug-in draws the item itself, then for colours and marks. The items hold a
 * reference to a shared RoadNetworkLook, so it must outlive them, and its callbacks must be set
 * before a link is built or an item is painted. New colours in it show at an item's next paint.
 */
#include "RoadNetworkItems.h"

#include "NetCallbacks.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <TrovaEnums.h>
#include <cmath>
#include <utility>

namespace {

constexpr qreal EdgeWidth = 0.15;
// The side of a corner's square, and the room around an item for it and
// for the edges' width.
constexpr qreal CornerSize = 1.2;
// Has to cover half a corner's square (0.6) plus half its outline's width (0.075).
constexpr qreal Margin = 1.0;
// The label's font is drawn at this pixel size and scaled to its height.
constexpr int LabelPixels = 24;
// How far on either side of the label the link's direction is taken.
constexpr qreal LabelReach = 0.5;

QPen linePen(const QColor &color, Qt::PenStyle style = Qt::SolidLine)
{
    // Not cosmetic: the width is in scene units and grows with the zoom.
    QPen pen(color, EdgeWidth, style);
    pen.setCosmetic(false);
    return pen;
}

} // namespace

// The brush and pens are derived from the colours, so setting a colour field directly would leave
// them behind.
void RoadNetworkLook::setColours(const QColor &linkColour, const QColor &connectorColour, const QColor &edgeColour)
{
    link = linkColour;
    connector = connectorColour;
    edge = edgeColour;
    linkBrush = link;
    edgePen = linePen(edge);
    dashedEdgePen = linePen(edge, Qt::DashLine);
}

// Copies what the paints need and keeps no pointer to the link.
LinkItem::LinkItem(const TROVA_NET::RoadLink &link, bool hostLanes, const RoadNetworkLook &look)
    : mId(link.id())
    , mName(link.name())
    , mOutline(link.polygon())
    , mCenterLine(link.centerLine())
    , mMiddle(TROVA_NET::RoadGeometry::pointAt(link.centerLine(), link.length() / 2))
    , mLook(look)
{
    setZValue(1);
    const QLineF along(TROVA_NET::RoadGeometry::pointAt(link.centerLine(), link.length() / 2 - LabelReach),
                       TROVA_NET::RoadGeometry::pointAt(link.centerLine(), link.length() / 2 + LabelReach));
    // QLineF counts degrees anticlockwise, the painter turns clockwise; a
    // label upside down is turned half round.
    mLabelAngle = std::fmod(-along.angle(), 180.0);
    // The remainder lies above -180 and at most at 0, and this brings it above -90 and up to 90. A
    // line at 135 degrees gives -135 and becomes 45; one at 200 gives -200, then -20, and stays.
    if (mLabelAngle <= -90)
        mLabelAngle += 180;
    mEdges << QPolygonF(link.leftEdge()) << QPolygonF(link.rightEdge());
    const QVector<TROVA_NET::RoadLane *> lanes = link.lanes();
    // Starts at lane 1, as the link's own edges were added above: three lanes add two lines.
    if (hostLanes) {
        // The lines between neighbouring lanes.
        for (int i = 1; i < lanes.size(); ++i)
            mEdges << QPolygonF(lanes.at(i)->rightEdge());
    }
    // Only a plug-in draws lanes one by one.
    if (hostLanes && look.callbacks->net()) {
        for (const TROVA_NET::RoadLane *lane : lanes)
            mLanes.append({lane->id(), lane->polygon(), QPolygonF(lane->centerLine())});
    }
    mBounds = mOutline.boundingRect().united(mCenterLine.boundingRect()).adjusted(-Margin, -Margin, Margin, Margin);
}

// Asks the same callback as paintMarks(), so the corners offered for dragging are those that are
// drawn.
QPolygonF LinkItem::draggableCorners() const
{
    return mLook.callbacks->drawsLinkCorners(mId) ? mCenterLine : QPolygonF();
}

// Without this the item's shape would be its bounding rectangle, and a slanted link would be hit
// far beside the road.
QPainterPath LinkItem::shape() const
{
    QPainterPath path;
    path.addPolygon(mOutline);
    return path;
}

void LinkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const NetCallbacks &callbacks = *mLook.callbacks;
    const bool plugInDraws = callbacks.plugInDraws();
    // When the plug-in has painted the link, nothing of the host's own drawing follows.
    if (plugInDraws && callbacks.plugInPaints(Type, mId, painter))
        return;
    painter->setPen(Qt::NoPen);
    if (callbacks.net())
        painter->setBrush(callbacks.linkColor(mId, mLook.link));
    else
        painter->setBrush(mLook.linkBrush);
    painter->drawPolygon(mOutline);
    // The lanes come after the body and before the edges, because their filled outlines would
    // otherwise cover the lines; the marks go on top of everything.
    paintLanes(painter, plugInDraws);
    painter->setPen(mLook.edgePen);
    painter->setBrush(Qt::NoBrush);
    for (const QPolygonF &edge : mEdges)
        painter->drawPolyline(edge);
    if (callbacks.net())
        paintMarks(painter);
}

void LinkItem::paintLanes(QPainter *painter, bool plugInDraws) const
{
    const NetCallbacks &callbacks = *mLook.callbacks;
    for (const Lane &lane : mLanes) {
        // The flag says which kind of object the id names: true for a lane here, false for a lane
        // connector in ConnectorAreaItem::paint().
        if (plugInDraws && callbacks.plugInPaintsLaneObject(lane.id, true, painter))
            continue;
        // Fresh for each lane, so the look of one does not carry over to the next.
        QBrush brush = mLook.linkBrush;
        QPen pen = Qt::NoPen;
        if (callbacks.laneLook(lane.id, &brush, &pen)) {
            painter->setBrush(brush);
            painter->setPen(pen);
            painter->drawPolygon(lane.outline);
        }
        if (callbacks.drawsLaneCenterLine(lane.id)) {
            painter->setPen(mLook.dashedEdgePen);
            painter->setBrush(Qt::NoBrush);
            painter->drawPolyline(lane.centerLine);
        }
    }
}

// The centre line, the draggable corners and the label.
void LinkItem::paintMarks(QPainter *painter) const
{
    const NetCallbacks &callbacks = *mLook.callbacks;
    if (callbacks.drawsLinkCenterLine(mId)) {
        painter->setPen(mLook.dashedEdgePen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(mCenterLine);
    }
    if (callbacks.drawsLinkCorners(mId)) {
        painter->setPen(linePen(mLook.link.darker(200)));
        painter->setBrush(mLook.edge);
        // Half the size is taken off to centre the square: a corner at (10, 10) covers 9.4 to 10.6
        // on both axes.
        for (const QPointF &corner : mCenterLine)
            painter->drawRect(QRectF(corner - QPointF(CornerSize, CornerSize) / 2, QSizeF(CornerSize, CornerSize)));
    }
    const NetCallbacks::Label label = callbacks.label(Type, mId);
    if (label.propName == GraphicsItemPropName::None_)
        return;
    const QString text = label.propName == GraphicsItemPropName::Id ? QString::number(mId) : mName;
    // Saved because the moves, the scale and the font below must not reach whatever is painted
    // next.
    painter->save();
    painter->translate(mMiddle);
    painter->rotate(mLabelAngle);
    // A font's pixel size is a whole number, so the wanted height is reached by scaling: a size of
    // 48 gives a factor of 2.
    painter->scale(label.fontSize / LabelPixels, label.fontSize / LabelPixels);
    QFont font = painter->font();
    font.setPixelSize(LabelPixels);
    painter->setFont(font);
    painter->setPen(mLook.edge);
    // The rectangle is centred on the origin, which now lies at the link's middle, so the centred
    // text sits there too.
    painter->drawText(QRectF(-1000, -LabelPixels, 2000, 2 * LabelPixels), Qt::AlignCenter, text);
    painter->restore();
}

ConnectorAreaItem::ConnectorAreaItem(qint64 id, QVector<LaneConnector> laneConnectors, const RoadNetworkLook &look)
    : mId(id)
    , mLaneConnectors(std::move(laneConnectors))
    , mLook(look)
{
    setZValue(0);
    // The outlines are filled without a pen, so the bounds need no margin.
    for (const LaneConnector &laneConnector : qAsConst(mLaneConnectors))
        mBounds |= laneConnector.outline.boundingRect();
}

void ConnectorAreaItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const NetCallbacks &callbacks = *mLook.callbacks;
    const bool plugInDraws = callbacks.plugInDraws();
    if (plugInDraws && callbacks.plugInPaints(Type, mId, painter))
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(callbacks.connectorAreaColor(mId, mLook.connector));
    for (const LaneConnector &laneConnector : mLaneConnectors) {
        // The plug-in is asked about single connectors only if it draws at all; those it paints
        // itself are left out here.
        if (!plugInDraws || !callbacks.plugInPaintsLaneObject(laneConnector.id, false, painter))
            painter->drawPolygon(laneConnector.outline);
    }
}

// Off leaves the switch and shares the final return, so a value outside the listed ones also gives
// `dark`.
QColor lampColour(TROVA_MODEL::LampColour colour, const QColor &dark)
{
    switch (colour) {
    case TROVA_MODEL::LampColour::Green:
        return QColor(0x2e, 0xcc, 0x71);
    case TROVA_MODEL::LampColour::Amber:
        return QColor(0xff, 0xc1, 0x07);
    case TROVA_MODEL::LampColour::Red:
        return QColor(0xff, 0x3b, 0x30);
    case TROVA_MODEL::LampColour::Off:
        break;
    }
    return dark;
}
