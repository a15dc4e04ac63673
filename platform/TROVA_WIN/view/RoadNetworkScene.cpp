/*
 * Builds a graphics scene from a road network and keeps it up to date with a run's frames. A
 * layout of the network becomes tiles, zones and a lamp layer, then the pedestrian network and the
 * vehicle layer are added. The scene keeps a pointer to the network, which must outlive what is
 * shown. Without a plug-in's network the tiles are hidden as items and drawn in the background,
 * whose revision tells a view when its picture of them is out of date. A frame changes the lamps,
 * pedestrians, obstacles and vehicles but not that revision, so the roads need not be drawn again.
 */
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
#include "SignalLampLayerItem.h"
#include "VehicleLayerItem.h"

#include <QBrush>
#include <QGraphicsPolygonItem>
#include <QGraphicsSceneHelpEvent>
#include <QPainter>
#include <QPen>
#include <QPixmapCache>
#include <QStyleOptionGraphicsItem>
#include <QToolTip>

#include <NetItemType.h>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// QPixmapCache takes its limit in KiB, so this is 64 MiB.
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

// palette() fills these by position: a colour added or moved here must be added or moved in both
// themes there.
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
    // The look and the source hold plain pointers into this object, and mCallbacks keeps the
    // callbacks alive for them.
    mLook.callbacks = mCallbacks.get();
    mSource.look = &mLook;
    mSource.laneConnectorOutline = [this](const TROVA_NET::RoadLaneConnector &laneConnector) {
        return laneConnectorOutline(laneConnector);
    };
    // The tiles of a view of the whole screen are kept between paints.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), TileCacheKiB));
    // No layer or tile exists yet, so this sets the background brush and the look that later tiles
    // are drawn with.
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
    // Deletes the items the scene owns, so the pointers and lists to them below must be emptied
    // with it. mObstacles goes too: showObstacles() would otherwise take the same obstacles for
    // drawn already and add nothing.
    clear();
    mLamps = nullptr;
    mLampIndex.clear();
    mNetworkItems.clear();
    mTiles.clear();
    mSource.net = nullptr;
    mStandingObstacles.clear();
    mObstacles.clear();
    mObstacleItems.clear();
    mVehicles = nullptr;
    mPedestrianNetwork = nullptr;
    mNetworkRect = QRectF();
    backgroundChanged();
}

void RoadNetworkScene::showNetwork(const TROVA_NET::RoadNet &net)
{
    // The layout is complete before showLaidOut() clears the network shown so far.
    showLaidOut(net, RoadNetworkTiles::layout(net, mSource, *mCallbacks));
}

void RoadNetworkScene::showNetwork(const TROVA_NET::RoadNet &net, RoadNetworkTiles::Layout plain)
{
    if (mCallbacks->net())
        showNetwork(net);
    else
        showLaidOut(net, std::move(plain));
}

void RoadNetworkScene::showLaidOut(const TROVA_NET::RoadNet &net, RoadNetworkTiles::Layout layout)
{
    // Taken out of both the member and the scene, so that clear() within clearNetwork() does not
    // delete it. removeItem() leaves its ownership here until addItem() gives it back to the scene
    // below.
    PedestrianNetworkItem *pedestrians = std::exchange(mPedestrianNetwork, nullptr);
    if (pedestrians)
        removeItem(pedestrians);
    clearNetwork();
    mSource.net = &net;
    const auto addTiles = [this](RoadNetworkTile::Kind kind, QVector<RoadNetworkTiles::Members> cells) {
        for (RoadNetworkTile *tile : RoadNetworkTiles::tiles(kind, std::move(cells), mSource)) {
            addItem(tile);
            mNetworkItems.append(tile);
            mTiles.append(tile);
        }
    };
    addTiles(RoadNetworkTile::Kind::Links, std::move(layout.links));
    addTiles(RoadNetworkTile::Kind::ConnectorAreas, std::move(layout.connectorAreas));
    addZones(net);
    // Filled before the lamps are moved into the layer and in the same order, so that a place in
    // the hash is a place in the layer.
    for (int i = 0; i < layout.lamps.size(); ++i)
        mLampIndex.insert(layout.lamps.at(i).id, i);
    mLamps = new SignalLampLayerItem(std::move(layout.lamps));
    addItem(mLamps);
    // Comes after the tiles and zones, since it sets the cache mode of the items listed by then.
    // The lamp layer is not in that list.
    cacheNetworkItems();
    // The network's road bounds, from the outlines measured anyway: the
    // network would work every outline out again.
    mNetworkRect = layout.outlines & largestScene();
    if (pedestrians) {
        pedestrians->sync(net.pedestrians());
    } else {
        pedestrians = new PedestrianNetworkItem(net.pedestrians());
        // The sink may have been set before there was a pedestrian network to take it.
        pedestrians->setRegionSink(mPedestrianRegionSink);
    }
    mPedestrianNetwork = pedestrians;
    addItem(mPedestrianNetwork);
    // Starts without an area; fitToNetwork() at the end gives it one, when the road bounds and the
    // pedestrian network are both in place.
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
    // Asked before the margins are added, which would turn a null rectangle into one of 100 by
    // 100. Given a null rectangle, the scene goes by the bounds of its items instead.
    const bool empty = shown.isNull();
    shown &= largestScene();
    if (mVehicles)
        mVehicles->setArea(shown.adjusted(-10, -10, 10, 10));
    // A network of 1000 by 500 metres from (0, 0) gets a scene rectangle of 1100 by 600 from (-50,
    // -50), and a vehicle layer of 1020 by 520 from (-10, -10).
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
        // Location and length are measured along the lane: a stretch at 20 with a length of 50
        // takes the centre line from 20 to 70.
        const QVector<QPointF> line =
            TROVA_NET::RoadGeometry::stretch(lane->centerLine(), stretch.location, stretch.location + stretch.length);
        // A band needs a direction, so a lane that yields fewer than two points there is left out.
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
    // The items also join mNetworkItems, through which cacheNetworkItems() and recolour() reach
    // them; the scene owns them.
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
                // Each lane gets a stretch of its own, with itself as both lane numbers, so an
                // interval that closes lanes 1 and 3 leaves lane 2 open. Place and length come
                // from the interval, the link from the zone.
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
    // Without an end point on either side there is nothing to join, so the network's own outline
    // serves.
    if (from.isEmpty() || to.isEmpty())
        return laneConnector.polygon();
    // The plug-in is told the straight distance between the lane ends, not the length of the
    // curve: from (0, 0) to (3, 4) it is 5. The default shape goes along as the starting point.
    const Geometry::CurveShape shape =
        mCallbacks->curveShape(NetItemType::GLaneConnectorType, laneConnector.id(), QLineF(from.last(), to.first()).length(),
                               Geometry::defaultCurveShape(from.last(), to.first()));
    // The curve leaves in the direction the first lane ends in and arrives in the direction the
    // second starts in, so it meets both without a kink.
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
            // A link must have a higher id than the one found so far, so of links 4 and 9 under
            // the point 9 wins, whichever tile comes first. The id and the bounds are compared
            // before the outline is tested, which costs more.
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
    // Goes by bounding rectangles alone: a slanting link can be listed although its road misses
    // the area.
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
    // An unknown link, or no network at all, gives an empty polygon, as does a plug-in that does
    // not show the corners.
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
    // Setting the same theme again would otherwise count as a change of the background and have
    // the view's picture drawn anew.
    if (mLightTheme == light)
        return;
    mLightTheme = light;
    recolour();
}

void RoadNetworkScene::cacheNetworkItems()
{
    // Only a plug-in with a network of its own turns the caching off; callbacks that ask nothing
    // do not.
    const bool cached = !mCallbacks->net();
    const QGraphicsItem::CacheMode mode = cached ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache;
    for (QGraphicsItem *item : qAsConst(mNetworkItems))
        item->setCacheMode(mode);
    // Hiding a tile is what moves it to the background: drawBackgroundPart() skips visible tiles,
    // which the scene draws as items, so no tile is drawn twice.
    for (RoadNetworkTile *tile : qAsConst(mTiles))
        tile->setVisible(!cached);
    backgroundChanged();
}

bool RoadNetworkScene::drawsTilesInBackground() const
{
    // The first tile answers for the others, since cacheNetworkItems() switches them together.
    return !mTiles.isEmpty() && !mTiles.first()->isVisible();
}

void RoadNetworkScene::backgroundChanged()
{
    // The view compares this count with the one its picture was drawn at; update() alone would
    // repaint the old picture.
    ++mBackgroundRevision;
    update();
}

void RoadNetworkScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // With this budget one call draws everything, so there is no next place to go on from.
    drawBackgroundPart(painter, rect, 0, std::numeric_limits<int>::max());
}

std::optional<int> RoadNetworkScene::drawBackgroundPart(QPainter *painter, const QRectF &rect, int from, int members)
{
    // Only the first part lays the fill: in a later one it would cover the tiles already drawn.
    if (from == 0)
        QGraphicsScene::drawBackground(painter, rect);
    // As the scene stacks them: the connector areas under the links.
    const int places = 2 * mTiles.size();
    // The tiles are gone through twice, once for each kind. With 3 tiles, places 0 to 2 look for
    // connector areas and 3 to 5 for links, so place 4 is tile 1 in the second pass. Without tiles
    // the loop does not run.
    for (int place = from; place < places; ++place) {
        // Checked before a tile, not within it, so a part can go over its budget: with 10000
        // members allowed and tiles of 6000, two tiles are drawn and the third place is returned.
        // The budget must be above 0, or the caller gets the same place back each time.
        if (members <= 0)
            return place;
        const RoadNetworkTile::Kind kind =
            place < mTiles.size() ? RoadNetworkTile::Kind::ConnectorAreas : RoadNetworkTile::Kind::Links;
        RoadNetworkTile *tile = mTiles.at(place % mTiles.size());
        if (tile->kind() != kind || tile->isVisible() || !tile->boundingRect().intersects(rect))
            continue;
        QStyleOptionGraphicsItem option;
        // A tile painted outside the scene's own item drawing gets no exposed rectangle unless it
        // is set here.
        option.exposedRect = tile->boundingRect() & rect;
        // Keeps one tile's painter settings from reaching the next.
        painter->save();
        tile->paint(painter, &option, nullptr);
        painter->restore();
        members -= tile->members().size();
    }
    return std::nullopt;
}

void RoadNetworkScene::recolour()
{
    const Palette &colours = palette();
    setBackgroundBrush(colours.background);
    // The source points at this look, so it must hold the new colours before the items are
    // repainted.
    mLook.setColours(colours.link, colours.connector, colours.edge);
    // Passes the frame on show again, so that a change of theme during a run does not turn the
    // lamps dark.
    colourLamps(mVehicles ? mVehicles->frame().get() : nullptr);
    // The cached items and backgrounds keep their old colours until told.
    for (QGraphicsItem *item : qAsConst(mNetworkItems))
        item->update();
    backgroundChanged();
}

void RoadNetworkScene::setVehicleDrawing(std::function<bool(QPainter *, const TROVA_MODEL::SimulationFrame &)> drawing)
{
    // Kept as well as passed on, because showLaidOut() makes a new vehicle layer for each network.
    mVehicleDrawing = std::move(drawing);
    if (mVehicles)
        mVehicles->setDrawing(mVehicleDrawing);
}

void RoadNetworkScene::helpEvent(QGraphicsSceneHelpEvent *event)
{
    // Id 0 stands for no vehicle. Without a vehicle or a text for it, the event goes to the
    // scene's usual tooltips.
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
    // The frame must not be null. It is read here and for the obstacles before it is moved into
    // the vehicle layer, which comes last for that reason.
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
    // Emptied before showObstacles(), which then removes the items of the run that has ended.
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
    // The standing obstacles are kept while their areas are hidden, so switching them on again
    // needs no new frame.
    const QVector<QPolygonF> obstacles = mObstacleAreasShown ? mStandingObstacles : QVector<QPolygonF>();
    // Obstacles that stand still come again with each frame; their items are made anew only when
    // the list differs.
    if (obstacles == mObstacles)
        return;
    // Deleting an item also takes it out of the scene.
    for (QGraphicsItem *item : qAsConst(mObstacleItems))
        delete item;
    mObstacleItems.clear();
    mObstacles = obstacles;
    const QColor grey(0x9a, 0xa6, 0xb2);
    QColor area = grey;
    area.setAlpha(110);
    for (const QPolygonF &obstacle : obstacles) {
        // Two items for each obstacle, as one brush cannot both tint and stripe. They share a Z
        // value, so the stripes, added second, lie over the fill.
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
    // Before the check for lamps, so that the pedestrians get the frame in a network without any.
    if (mPedestrianNetwork)
        mPedestrianNetwork->setFrame(frame);
    if (!mLamps)
        return;
    // A lamp the frame does not have is dark, in the theme's lamp colour;
    // the layer redraws only the lamps whose colour changed.
    const TROVA_MODEL::LampColour off = TROVA_MODEL::LampColour::Off;
    // Kept between frames: a run shows 25 a second.
    QVector<TROVA_MODEL::LampColour> &colours = mLampColours;
    // Sized to the layer and set to dark, so a lamp the frame leaves out does not keep its colour
    // from the frame before.
    colours.fill(off, mLamps->count());
    if (frame) {
        // A run lists the network's lamps in the layer's order, a scene's
        // own after them: most are found in their place.
        const int count = mLamps->count();
        for (int place = 0; place < frame->lamps.size(); ++place) {
            const TROVA_MODEL::SimulationFrame::Lamp &lamp = frame->lamps.at(place);
            // If the layer holds lamps 7, 8 and 9 and the frame starts with 8, place 0 does not
            // match and the hash gives place 1. A lamp the layer lacks gives -1 and is passed
            // over.
            const int index =
                place < count && mLamps->lampAt(place).id == lamp.id ? place : mLampIndex.value(lamp.id, -1);
            if (index >= 0)
                colours[index] = lamp.colour;
        }
    }
    // One entry for each lamp colour, indexed by its enumeration value, which must stay below 4.
    // Working the four out first saves doing so for each lamp.
    QRgb shown[4] = {};
    for (TROVA_MODEL::LampColour colour : {off, TROVA_MODEL::LampColour::Red, TROVA_MODEL::LampColour::Amber,
                                           TROVA_MODEL::LampColour::Green})
        shown[int(colour)] = lampColour(colour, palette().lamp).rgba();
    for (int i = 0; i < colours.size(); ++i)
        mLamps->setColour(i, shown[int(colours.at(i))]);
}
