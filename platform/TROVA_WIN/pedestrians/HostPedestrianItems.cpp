/*
 * Draws the small items of the pedestrian view and answers scripts about them: size dots,
 * crosswalk lamps, path points and the path that strings those points together. Each shape is
 * centred on its item's own origin, so an item's position is also the middle of what is drawn. The
 * destructors have one step in common: they pass the object's address to retireHostItem() while
 * the object still stands.
 */
#include "HostPedestrianItems.h"
#include "RoadNetworkItems.h"

#include <IPedestrianCrossWalkRegion.h>
#include <InterfaceObjectRetirement.h>

#include <QBrush>
#include <QPainterPath>
#include <QPen>

namespace {

// In metres, the scene's unit: a dot is 0.8 m across, a lamp 1.2 m.
constexpr qreal DotRadius = 0.4;
constexpr qreal LampRadius = 0.6;
const QColor DarkLamp(0x80, 0x80, 0x80);

QPainterPath circle(qreal radius)
{
    QPainterPath path;
    path.addEllipse(QPointF(), radius, radius);
    return path;
}

} // namespace

// Call it from the body of the final class's destructor, where dynamic_cast to void still gives
// the start of the complete object and no base has been taken down yet.
void retireHostItem(const void *completeObject)
{
    void *address = const_cast<void *>(completeObject);
    InterfaceObjectRetirement::retire(&address, 1);
}

HostRegionSizeDot::HostRegionSizeDot(QGraphicsItem *parent, QPointF pos)
{
    setParentItem(parent);
    setRect(-DotRadius, -DotRadius, 2 * DotRadius, 2 * DotRadius);
    // Outlined, so that a dot shows on a crosswalk's white stripes too.
    QPen outline(QColor(0x1f, 0x6f, 0xeb), 1.5);
    // A cosmetic pen keeps its 1.5 pixels at any zoom; otherwise the width would count in metres
    // and cover the dot.
    outline.setCosmetic(true);
    setPen(outline);
    setBrush(Qt::white);
    setPos(pos);
    // The dots show only while their region is picked in the view.
    setVisible(false);
}

HostRegionSizeDot::~HostRegionSizeDot()
{
    retireHostItem(dynamic_cast<void *>(this));
}

// Takes the parent's coordinates, as pos() does, so a value from getPosition(true) must be mapped
// to the parent first.
void HostRegionSizeDot::setPosition(QPointF pos)
{
    setPos(pos);
}

QPointF HostRegionSizeDot::getPosition(bool useSceneCoords)
{
    return useSceneCoords ? scenePos() : pos();
}

HostCrosswalkLamp::HostCrosswalkLamp(IPedestrianCrossWalkRegion *crosswalk, const TROVA_NET::RoadCrosswalkLamp &record)
    : ICrosswalkSignalLamp(crosswalk)
    , mCrosswalk(crosswalk)
    , mRecord(record)
{
    setPath(circle(LampRadius));
    setPen(Qt::NoPen);
    showColour(TROVA_NET::RoadLampColour::Off);
}

HostCrosswalkLamp::~HostCrosswalkLamp()
{
    retireHostItem(dynamic_cast<void *>(this));
}

// Keeps the colour and the brush together, so that color() names what is drawn.
void HostCrosswalkLamp::showColour(TROVA_NET::RoadLampColour colour)
{
    mColour = colour;
    setBrush(lampColour(colour, DarkLamp));
}

void HostCrosswalkLamp::setLampColor(QString colorStr)
{
    // Holds no value until lampColourOf() accepts the word, so it is read only inside the branch.
    TROVA_NET::RoadLampColour colour;
    if (TROVA_NET::lampColourOf(colorStr, &colour))
        showColour(colour);
}

QPolygonF HostCrosswalkLamp::polygon()
{
    return mapToScene(path().toFillPolygon());
}

HostPedestrianPathPoint::HostPedestrianPathPoint(QGraphicsItem *parent, qint64 id, QPointF position, qreal radius)
    : IPedestrianPathPoint(parent)
    , mId(id)
    , mRadius(radius)
{
    setPath(circle(radius));
    setPen(Qt::NoPen);
    setBrush(QColor(0xff, 0xd1, 0x66, 160));
    setPos(position);
}

HostPedestrianPathPoint::~HostPedestrianPathPoint()
{
    retireHostItem(dynamic_cast<void *>(this));
}

// The scene's unit is the metre, so both units give the same.
QPointF HostPedestrianPathPoint::getScenePos(UnitOfMeasure)
{
    return scenePos();
}

HostPedestrianPath::HostPedestrianPath(qint64 id, bool local, QVector<HostPedestrianPathPoint *> points)
    : mId(id)
    , mLocal(local)
    , mPoints(std::move(points))
{
}

HostPedestrianPath::~HostPedestrianPath()
{
    retireHostItem(dynamic_cast<void *>(this));
}

IPedestrianPathPoint *HostPedestrianPath::getPathStartPoint()
{
    return mPoints.isEmpty() ? nullptr : mPoints.first();
}

// A path of one point has a start but no end, so the same point is not given twice.
IPedestrianPathPoint *HostPedestrianPath::getPathEndPoint()
{
    return mPoints.size() < 2 ? nullptr : mPoints.last();
}

QList<IPedestrianPathPoint *> HostPedestrianPath::getPathMiddlePoints()
{
    QList<IPedestrianPathPoint *> middle;
    // Four points give those at 1 and 2; two or fewer give an empty list.
    for (int i = 1; i + 1 < mPoints.size(); ++i)
        middle.append(mPoints[i]);
    return middle;
}
