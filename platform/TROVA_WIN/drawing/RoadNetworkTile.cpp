#include "RoadNetworkTile.h"

#include "NetCallbacks.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <NetItemType.h>
#include <TrovaEnums.h>
#include <cmath>
#include <utility>

namespace {

// The side of a corner's square.
constexpr qreal CornerSize = 1.2;
// The label's font is drawn at this pixel size and scaled to its height.
constexpr int LabelPixels = 24;
// How far on either side of the label the link's direction is taken.
constexpr qreal LabelReach = 0.5;
// A road narrower than this many pixels is drawn as its centre line; a
// member smaller than this many as a dot.
constexpr qreal LinePixels = 1.0;
constexpr qreal DotPixels = 2.0;
// Lines thinner than this many pixels are not drawn at all.
constexpr qreal EdgePixels = 0.25;

QPen farPen(const QColor &color)
{
    QPen pen(color, LinePixels);
    pen.setCosmetic(true);
    return pen;
}

void appendSegments(QVector<QLineF> &lines, const QVector<QPointF> &line)
{
    for (int i = 1; i < line.size(); ++i)
        lines.append(QLineF(line[i - 1], line[i]));
}

// The far-out marks of members of one colour, in two calls.
struct FarMarks
{
    QVector<QLineF> lines;
    QVector<QPointF> dots;

    void paint(QPainter *painter, const QColor &colour)
    {
        if (lines.isEmpty() && dots.isEmpty())
            return;
        painter->setPen(farPen(colour));
        painter->setBrush(Qt::NoBrush);
        painter->drawLines(lines);
        painter->drawPoints(dots.constData(), dots.size());
        lines.clear();
        dots.clear();
    }
};

// The plug-in's lanes: each its own colour and centre line, when asked.
void paintLanes(QPainter *painter, const TROVA_NET::RoadLink &link, const RoadNetworkLook &look, bool plugInDraws)
{
    const NetCallbacks &callbacks = *look.callbacks;
    for (const TROVA_NET::RoadLane *lane : link.lanes()) {
        if (plugInDraws && callbacks.plugInPaintsLaneObject(lane->id(), true, painter))
            continue;
        QBrush brush = look.linkBrush;
        QPen pen = Qt::NoPen;
        if (callbacks.laneLook(lane->id(), &brush, &pen)) {
            painter->setBrush(brush);
            painter->setPen(pen);
            painter->drawPolygon(lane->polygon());
        }
        if (callbacks.drawsLaneCenterLine(lane->id())) {
            painter->setPen(look.dashedEdgePen);
            painter->setBrush(Qt::NoBrush);
            painter->drawPolyline(QPolygonF(lane->centerLine()));
        }
    }
}

// What the plug-in adds: the centre line, the draggable corners and the
// label halfway along, turned to read from left to right.
void paintMarks(QPainter *painter, const TROVA_NET::RoadLink &link, const RoadNetworkLook &look)
{
    const NetCallbacks &callbacks = *look.callbacks;
    const QVector<QPointF> centerLine = link.centerLine();
    if (callbacks.drawsLinkCenterLine(link.id())) {
        painter->setPen(look.dashedEdgePen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(QPolygonF(centerLine));
    }
    if (callbacks.drawsLinkCorners(link.id())) {
        painter->setPen(RoadNetworkLook::linePen(look.link.darker(200)));
        painter->setBrush(look.edge);
        for (const QPointF &corner : centerLine)
            painter->drawRect(QRectF(corner - QPointF(CornerSize, CornerSize) / 2, QSizeF(CornerSize, CornerSize)));
    }
    const NetCallbacks::Label label = callbacks.label(NetItemType::GLinkType, link.id());
    if (label.propName == GraphicsItemPropName::None_)
        return;
    namespace Geometry = TROVA_NET::RoadGeometry;
    const qreal half = link.length() / 2;
    const QLineF along(Geometry::pointAt(centerLine, half - LabelReach), Geometry::pointAt(centerLine, half + LabelReach));
    // QLineF counts degrees anticlockwise, the painter turns clockwise; a
    // label upside down is turned half round.
    qreal angle = std::fmod(-along.angle(), 180.0);
    if (angle <= -90)
        angle += 180;
    const QString text = label.propName == GraphicsItemPropName::Id ? QString::number(link.id()) : link.name();
    painter->save();
    painter->translate(Geometry::pointAt(centerLine, half));
    painter->rotate(angle);
    painter->scale(label.fontSize / LabelPixels, label.fontSize / LabelPixels);
    QFont font = painter->font();
    font.setPixelSize(LabelPixels);
    painter->setFont(font);
    painter->setPen(look.edge);
    painter->drawText(QRectF(-1000, -LabelPixels, 2000, 2 * LabelPixels), Qt::AlignCenter, text);
    painter->restore();
}

// A link close up: its body, the plug-in's lanes, the lines of its edges and
// between its lanes, the plug-in's marks.
void paintLink(QPainter *painter, const TROVA_NET::RoadLink &link, bool hostLanes, const RoadNetworkLook &look,
               qreal pixelsPerMetre)
{
    const NetCallbacks &callbacks = *look.callbacks;
    const bool plugInDraws = callbacks.plugInDraws();
    if (plugInDraws && callbacks.plugInPaints(NetItemType::GLinkType, link.id(), painter))
        return;
    painter->setPen(Qt::NoPen);
    if (callbacks.net())
        painter->setBrush(callbacks.linkColor(link.id(), look.link));
    else
        painter->setBrush(look.linkBrush);
    painter->drawPolygon(link.polygon());
    // Only a plug-in draws lanes one by one.
    if (hostLanes && callbacks.net())
        paintLanes(painter, link, look, plugInDraws);
    if (RoadNetworkLook::EdgeWidth * pixelsPerMetre >= EdgePixels || plugInDraws) {
        painter->setPen(look.edgePen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(QPolygonF(link.leftEdge()));
        painter->drawPolyline(QPolygonF(link.rightEdge()));
        const QVector<TROVA_NET::RoadLane *> lanes = link.lanes();
        // The lines between neighbouring lanes.
        for (int i = 1; hostLanes && i < lanes.size(); ++i)
            painter->drawPolyline(QPolygonF(lanes.at(i)->rightEdge()));
    }
    if (callbacks.net())
        paintMarks(painter, link, look);
}

} // namespace

RoadNetworkTile::RoadNetworkTile(Kind kind, QVector<Member> members, QVector<qint64> parts,
                                 const RoadNetworkSource &source)
    : mKind(kind)
    , mMembers(std::move(members))
    , mParts(std::move(parts))
    , mSource(source)
{
    setZValue(kind == Kind::Links ? 1 : 0);
    setFlag(ItemUsesExtendedStyleOption);
    for (const Member &member : qAsConst(mMembers))
        mBounds |= member.bounds;
}

void RoadNetworkTile::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!mSource.net)
        return;
    const qreal pixelsPerMetre = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    if (mKind == Kind::Links)
        paintLinks(painter, option->exposedRect, pixelsPerMetre);
    else
        paintConnectorAreas(painter, option->exposedRect, pixelsPerMetre);
}

void RoadNetworkTile::paintLinks(QPainter *painter, const QRectF &exposed, qreal pixelsPerMetre) const
{
    const RoadNetworkLook &look = *mSource.look;
    const NetCallbacks &callbacks = *look.callbacks;
    // A plug-in that draws decides how every link looks, at every zoom.
    const bool far = !callbacks.plugInDraws();
    FarMarks marks;
    for (const Member &member : mMembers) {
        if (!member.bounds.intersects(exposed))
            continue;
        const TROVA_NET::RoadLink *link = mSource.net->link(member.id);
        if (!link)
            continue;
        if (far && link->width() * pixelsPerMetre < LinePixels) {
            if (std::max(member.bounds.width(), member.bounds.height()) * pixelsPerMetre < DotPixels)
                marks.dots.append(member.bounds.center());
            else
                appendSegments(marks.lines, link->centerLine());
            if (callbacks.net())
                marks.paint(painter, callbacks.linkColor(member.id, look.link));
            continue;
        }
        paintLink(painter, *link, member.hostLanes, look, pixelsPerMetre);
    }
    marks.paint(painter, look.link);
}

void RoadNetworkTile::paintConnectorAreas(QPainter *painter, const QRectF &exposed, qreal pixelsPerMetre) const
{
    const RoadNetworkLook &look = *mSource.look;
    const NetCallbacks &callbacks = *look.callbacks;
    const bool plugInDraws = callbacks.plugInDraws();
    FarMarks marks;
    for (const Member &member : mMembers) {
        if (!member.bounds.intersects(exposed))
            continue;
        const QColor colour = callbacks.connectorAreaColor(member.id, look.connector);
        const bool dot = std::max(member.bounds.width(), member.bounds.height()) * pixelsPerMetre < DotPixels;
        if (!plugInDraws && dot) {
            marks.dots.append(member.bounds.center());
            if (callbacks.net())
                marks.paint(painter, colour);
            continue;
        }
        if (plugInDraws && callbacks.plugInPaints(NetItemType::GConnectorAreaType, member.id, painter))
            continue;
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        for (int i = member.first; i < member.first + member.count; ++i) {
            const TROVA_NET::RoadLaneConnector *laneConnector = mSource.net->laneConnector(mParts.at(i));
            if (!laneConnector)
                continue;
            if (!plugInDraws && laneConnector->startWidth() * pixelsPerMetre < LinePixels)
                appendSegments(marks.lines, laneConnector->centerLine());
            else if (!plugInDraws || !callbacks.plugInPaintsLaneObject(laneConnector->id(), false, painter))
                painter->drawPolygon(mSource.laneConnectorOutline(*laneConnector));
        }
        if (callbacks.net())
            marks.paint(painter, colour);
    }
    marks.paint(painter, look.connector);
}
