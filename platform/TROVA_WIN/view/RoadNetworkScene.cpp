#include "RoadNetworkScene.h"

#include "NetCallbacks.h"
#include "PedestrianNetworkItem.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetworkTiles.h"
#include "RoadSignalLamp.h"
#include "RoadZones.h"
#include "VehicleLayerItem.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSceneHelpEvent>
#include <QPen>
#include <QPixmapCache>
#include <QToolTip>

#include <NetItemType.h>

#include <algorithm>
#include <utility>

namespace {

constexpr qreal SceneLampRadius = 0.9;
constexpr int TileCacheKiB = 64 * 1024;

// What the scene covers at most: the reach of the network with some room,
// whatever a file holds beyond it.
const QRectF &largestScene()
{
    static const QRectF rect = [] {
        const qreal reach = TROVA_NET::RoadGeometry::LargestCoordinate + 1000;
        return QRectF(-reach, -reach, 2 * reach, 2 * reach);
    }();
    return rect;
}

} // namespace

struct RoadNetworkScene::Palette
{
    QColor background;
    QColor link;
    QColor connector;
    QColor edge;
    QColor lamp;
};

// A scene made without callbacks has callbacks that ask nothing.
RoadNetworkScene::RoadNetworkScene(std::shared_ptr<const NetCallbacks> callbacks, QObject *parent)
    : QGraphicsScene(parent)
    , mCallbacks(callbacks ? std::move(callbacks) : std::make_shared<const NetCallbacks>())
{
    mLook.callbacks = mCallbacks.get();
    mSource.look = &mLook;
    mSource.laneConnectorOutline = [this](const TROVA_NET::RoadLaneConnector &laneConnector) {
        return laneConnectorOutline(laneConnector);
    };
    // The tiles of a view of the whole screen are kept between paints.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), TileCacheKiB));
    recolour();
}

const RoadNetworkScene::Palette &RoadNetworkScene::palette() const
{
    static const Palette dark{QColor(0x06, 0x11, 0x1d), QColor(0x3a, 0x47, 0x55), QColor(0x2e, 0x3a, 0x47),
                              QColor(0xd8, 0xe2, 0xec), QColor(0xff, 0xb0, 0x20)};
    static const Palette light{QColor(0xf4, 0xf6, 0xf8), QColor(0x9a, 0xa5, 0xb1), QColor(0xb4, 0xbd, 0xc7),
                               QColor(0xff, 0xff, 0xff), QColor(0xe0, 0x7a, 0x00)};
    return mLightTheme ? light : dark;
}

void RoadNetworkScene::clearNetwork()
{
    clear();
    mLampItems.clear();
    mNetworkItems.clear();
    mTiles.clear();
    mSource.net = nullptr;
    mStandingObstacles.clear();
    mObstacles.clear();
    mObstacleItems.clear();
    mVehicles = nullptr;
    mPedestrianNetwork = nullptr;
    mNetworkRect = QRectF();
}

void RoadNetworkScene::showNetwork(const TROVA_NET::RoadNet &net)
{
    PedestrianNetworkItem *pedestrians = std::exchange(mPedestrianNetwork, nullptr);
    if (pedestrians)
        removeItem(pedestrians);
    clearNetwork();
    mSource.net = &net;
    // The network's road bounds, from the outlines measured anyway: the
    // network would work every outline out again.
    QRectF bounds;
    namespace Tiles = RoadNetworkTiles;
    const auto addTiles = [this, &bounds](RoadNetworkTile::Kind kind, const Tiles::Members &members) {
        for (RoadNetworkTile *tile : Tiles::tiles(kind, members, mSource)) {
            addItem(tile);
            mNetworkItems.append(tile);
            mTiles.append(tile);
        }
        bounds |= members.outlines;
    };
    addTiles(RoadNetworkTile::Kind::Links, Tiles::links(net, *mCallbacks));
    addTiles(RoadNetworkTile::Kind::ConnectorAreas, Tiles::connectorAreas(net, mSource, *mCallbacks, bounds));
    addZones(net);
    for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps()) {
        auto *item = addEllipse(QRectF(lamp->position() - QPointF(SceneLampRadius, SceneLampRadius),
                                       QSizeF(2 * SceneLampRadius, 2 * SceneLampRadius)));
        item->setZValue(3);
        item->setPen(Qt::NoPen);
        mLampItems.insert(lamp->id(), {item});
        mNetworkItems.append(item);
    }
    cacheNetworkItems();
    mNetworkRect = bounds & largestScene();
    if (pedestrians) {
        pedestrians->sync(net.pedestrians());
    } else {
        pedestrians = new PedestrianNetworkItem(net.pedestrians());
        pedestrians->setRegionSink(mPedestrianRegionSink);
    }
    mPedestrianNetwork = pedestrians;
    addItem(mPedestrianNetwork);
    mVehicles = new VehicleLayerItem(QRectF());
    mVehicles->setDrawing(mVehicleDrawing);
    addItem(mVehicles);
    colourLamps(nullptr);
    fitToNetwork();
}

void RoadNetworkScene::setPedestrianRegionSink(const HostRegionRecord::Sink &sink)
{
    mPedestrianRegionSink = sink;
    if (mPedestrianNetwork)
        mPedestrianNetwork->setRegionSink(sink);
}

PedestrianNetworkItem *RoadNetworkScene::syncPedestrians(const TROVA_NET::RoadNet &net)
{
    if (!mPedestrianNetwork)
        return nullptr;
    mPedestrianNetwork->sync(net.pedestrians());
    fitToNetwork();
    return mPedestrianNetwork;
}

// The scene and the vehicle layer cover the roads and the pedestrian
// network, which lies beside them as well, within the network's reach.
void RoadNetworkScene::fitToNetwork()
{
    QRectF shown = mNetworkRect;
    if (mPedestrianNetwork && !mPedestrianNetwork->boundingRect().isNull())
        shown |= mPedestrianNetwork->boundingRect();
    const bool empty = shown.isNull();
    shown &= largestScene();
    if (mVehicles)
        mVehicles->setArea(shown.adjusted(-10, -10, 10, 10));
    setSceneRect(empty ? QRectF() : shown.adjusted(-50, -50, 50, 50));
}

namespace {

// The lanes of the stretch over its length, one band each.
QVector<QPolygonF> stretchOutlines(const TROVA_NET::RoadNet &net, const TROVA_NET::RoadZoneStretch &stretch)
{
    QVector<QPolygonF> outlines;
    if (stretch.length <= 0)
        return outlines;
    for (const TROVA_NET::RoadLane *lane : TROVA_NET::lanesOf(net, stretch)) {
        const QVector<QPointF> line =
            TROVA_NET::RoadGeometry::stretch(lane->centerLine(), stretch.location, stretch.location + stretch.length);
        if (line.size() >= 2)
            outlines.append(TROVA_NET::RoadGeometry::band(line, lane->width(), lane->width()));
    }
    return outlines;
}

} // namespace

// Road works and accidents over the lanes they close, hatched so the lanes
// still show through.
void RoadNetworkScene::addZones(const TROVA_NET::RoadNet &net)
{
    const auto add = [this](const QVector<QPolygonF> &outlines, const QColor &colour) {
        for (const QPolygonF &outline : outlines) {
            QGraphicsPolygonItem *item = addPolygon(outline, QPen(colour, 0.3), QBrush(colour, Qt::BDiagPattern));
            item->setData(0, QStringLiteral("zone"));
            item->setZValue(1.5);
            mNetworkItems.append(item);
        }
    };
    for (const TROVA_NET::RoadWorkZone &zone : net.roadWorkZones())
        add(stretchOutlines(net, zone.stretch), QColor(0xff, 0x8c, 0x1a));
    for (const TROVA_NET::RoadAccidentZone &zone : net.accidentZones()) {
        for (const TROVA_NET::RoadAccidentZone::Interval &interval : zone.intervals) {
            for (int lane : interval.laneNumbers) {
                add(stretchOutlines(net, {zone.stretch.linkId, lane, lane, interval.location, interval.length}),
                    QColor(0xe5, 0x39, 0x35));
            }
        }
    }
}

// The network's own outline, or one whose curve the plug-in shaped; the
// plug-in does not reshape lines a user gave the lane connector.
QPolygonF RoadNetworkScene::laneConnectorOutline(const TROVA_NET::RoadLaneConnector &laneConnector) const
{
    if (!mCallbacks->net() || !laneConnector.shape().isEmpty())
        return laneConnector.polygon();
    namespace Geometry = TROVA_NET::RoadGeometry;
    const QVector<QPointF> from = laneConnector.fromLane()->centerLine();
    const QVector<QPointF> to = laneConnector.toLane()->centerLine();
    if (from.isEmpty() || to.isEmpty())
        return laneConnector.polygon();
    const Geometry::CurveShape shape =
        mCallbacks->curveShape(NetItemType::GLaneConnectorType, laneConnector.id(), QLineF(from.last(), to.first()).length(),
                               Geometry::defaultCurveShape(from.last(), to.first()));
    const QVector<QPointF> curve = Geometry::joiningCurve(from.last(), Geometry::endDirection(from), to.first(),
                                                          Geometry::startDirection(to), shape);
    return Geometry::band(curve, laneConnector.startWidth(), laneConnector.endWidth());
}

// Of links that overlap there, the one drawn last, as on screen.
qint64 RoadNetworkScene::linkAt(QPointF point) const
{
    qint64 found = 0;
    for (const RoadNetworkTile *tile : mTiles) {
        if (tile->kind() != RoadNetworkTile::Kind::Links || !tile->boundingRect().contains(point))
            continue;
        for (const RoadNetworkTile::Member &member : tile->members()) {
            if (member.id <= found || !member.bounds.contains(point))
                continue;
            const TROVA_NET::RoadLink *link = mSource.net->link(member.id);
            if (link && link->polygon().containsPoint(point, Qt::OddEvenFill))
                found = member.id;
        }
    }
    return found;
}

QVector<qint64> RoadNetworkScene::linksNear(const QRectF &area) const
{
    QVector<qint64> near;
    for (const RoadNetworkTile *tile : mTiles) {
        if (tile->kind() != RoadNetworkTile::Kind::Links || !tile->boundingRect().intersects(area))
            continue;
        for (const RoadNetworkTile::Member &member : tile->members()) {
            if (member.bounds.intersects(area))
                near.append(member.id);
        }
    }
    return near;
}

QPolygonF RoadNetworkScene::draggableCorners(qint64 linkId) const
{
    const TROVA_NET::RoadLink *link = mSource.net ? mSource.net->link(linkId) : nullptr;
    return link && mCallbacks->drawsLinkCorners(linkId) ? QPolygonF(link->centerLine()) : QPolygonF();
}

void RoadNetworkScene::showPedestrianSizeDotsAt(QPointF point)
{
    if (mPedestrianNetwork)
        mPedestrianNetwork->showSizeDotsAt(point);
}

void RoadNetworkScene::setLightTheme(bool light)
{
    if (mLightTheme == light)
        return;
    mLightTheme = light;
    recolour();
}

void RoadNetworkScene::cacheNetworkItems()
{
    const QGraphicsItem::CacheMode mode = mCallbacks->net() ? QGraphicsItem::NoCache
                                                            : QGraphicsItem::DeviceCoordinateCache;
    for (QGraphicsItem *item : qAsConst(mNetworkItems))
        item->setCacheMode(mode);
}

void RoadNetworkScene::recolour()
{
    const Palette &colours = palette();
    setBackgroundBrush(colours.background);
    mLook.setColours(colours.link, colours.connector, colours.edge);
    colourLamps(mVehicles ? mVehicles->frame().get() : nullptr);
    // The cached items keep their old colours until told.
    for (QGraphicsItem *item : qAsConst(mNetworkItems))
        item->update();
    update();
}

void RoadNetworkScene::setVehicleDrawing(std::function<bool(QPainter *, const TROVA_MODEL::SimulationFrame &)> drawing)
{
    mVehicleDrawing = std::move(drawing);
    if (mVehicles)
        mVehicles->setDrawing(mVehicleDrawing);
}

void RoadNetworkScene::helpEvent(QGraphicsSceneHelpEvent *event)
{
    const qint64 vehicle = mVehicleRunInfo && mVehicles ? mVehicles->vehicleAt(event->scenePos()) : 0;
    const QString text = vehicle ? mVehicleRunInfo(vehicle) : QString();
    if (text.isEmpty()) {
        QGraphicsScene::helpEvent(event);
        return;
    }
    QToolTip::showText(event->screenPos(), text, event->widget());
    event->accept();
}

void RoadNetworkScene::showTraffic(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame)
{
    if (!mVehicles)
        return;
    colourLamps(frame.get());
    mStandingObstacles = frame->obstacles;
    showObstacles();
    mVehicles->setFrame(std::move(frame));
}

void RoadNetworkScene::clearTraffic()
{
    if (mVehicles)
        mVehicles->setFrame(nullptr);
    colourLamps(nullptr);
    mStandingObstacles.clear();
    showObstacles();
}

void RoadNetworkScene::setObstacleAreasShown(bool shown)
{
    mObstacleAreasShown = shown;
    showObstacles();
}

// Striped like a closed stretch, in the grey of a scene's obstacle, under
// the vehicles.
void RoadNetworkScene::showObstacles()
{
    const QVector<QPolygonF> obstacles = mObstacleAreasShown ? mStandingObstacles : QVector<QPolygonF>();
    if (obstacles == mObstacles)
        return;
    for (QGraphicsItem *item : qAsConst(mObstacleItems))
        delete item;
    mObstacleItems.clear();
    mObstacles = obstacles;
    const QColor grey(0x9a, 0xa6, 0xb2);
    QColor area = grey;
    area.setAlpha(110);
    for (const QPolygonF &obstacle : obstacles) {
        QGraphicsPolygonItem *fill = addPolygon(obstacle, Qt::NoPen, QBrush(area));
        QGraphicsPolygonItem *stripes = addPolygon(obstacle, QPen(grey, 0.3), QBrush(grey, Qt::BDiagPattern));
        for (QGraphicsPolygonItem *item : {fill, stripes}) {
            item->setData(0, QStringLiteral("obstacle"));
            item->setZValue(3.5);
            mObstacleItems.append(item);
        }
    }
}

// Outside a run every lamp is dark.
void RoadNetworkScene::colourLamps(const TROVA_MODEL::SimulationFrame *frame)
{
    if (mPedestrianNetwork)
        mPedestrianNetwork->setFrame(frame);
    // Each lamp gets its colour once: a lamp that keeps it is not redrawn.
    QHash<qint64, TROVA_MODEL::LampColour> colours;
    if (frame) {
        colours.reserve(frame->lamps.size());
        for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame->lamps)
            colours.insert(lamp.id, lamp.colour);
    }
    for (auto lamp = mLampItems.begin(); lamp != mLampItems.end(); ++lamp)
        colourLamp(lamp.value(), colours.value(lamp.key(), TROVA_MODEL::LampColour::Off));
}

// A dark lamp in the theme's lamp colour. Most lamps keep theirs from one
// frame to the next: no brush is made for them.
void RoadNetworkScene::colourLamp(Lamp &lamp, TROVA_MODEL::LampColour colour) const
{
    // Every lamp colour is opaque: the transparent black a new lamp has
    // never matches.
    const QColor wanted = lampColour(colour, palette().lamp);
    if (lamp.shown == wanted.rgba())
        return;
    lamp.shown = wanted.rgba();
    lamp.item->setBrush(wanted);
}
