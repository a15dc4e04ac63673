// The route overlays (routes of the selected scene, routes bound to the open
// scene draft, connection routes, obstacles), their locate blink, and what
// all overlay families share: clearing and the repaint after a rebuild.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoPlacedLabels.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoRouteBundle.h"
#include "TrovaAutoRouteMarkers.h"

#include <QElapsedTimer>
#include <QGraphicsItemGroup>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QScreen>

#include <algorithm>
#include <cmath>

using namespace TrovaAutoCanvasPaint;
namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::MapIn;
using TrovaAutoProtocolKeys::MapReader;

namespace {

constexpr qreal RouteLayerLabelZ = 10;
constexpr qreal BlinkDimOpacity = 0.28;
constexpr qreal RuntimeRouteOpacity = 0.18;
// A huge obstacle would otherwise ask for hundreds of thousands of stripes.
constexpr int MaximumObstacleStripes = 256;

// What the canvas reads of a route's item besides the protocol's names.
constexpr char Level[] = "level";
constexpr char HasTrigger[] = "hasTrigger";
constexpr char RouteGeometryError[] = "routeGeometryError";
constexpr char PointValid[] = "pointValid";

// A route's item as the canvas draws it: an import's hundreds of thousands
// of items are each read in one pass.
using RouteFields =
    MapReader<RouteItem::Points, RouteItem::RouteRole, RouteItem::ParticipantKind, RouteItem::MobilityModel,
              RouteItem::RouteLevel, Level, RouteItem::RoutingId, RouteItem::RawId, RouteItem::PathId, HasTrigger,
              RouteItem::ImportBatchId, RouteItem::Scope, RouteGeometryError, RouteItem::RouteGeometry,
              RouteItem::RoutingName, RouteItem::Name, RouteItem::Waypoints>;

QString routeLevel(const RouteFields &fields)
{
    for (const QVariant *value : {&fields.value<RouteItem::RouteLevel>(), &fields.value<Level>()}) {
        const QString level = value->toString().trimmed().toLower();
        if (!level.isEmpty())
            return level;
    }
    return QStringLiteral("lane");
}

QString routeLabel(const RouteFields &fields)
{
    for (const QVariant *value : {&fields.value<RouteItem::RoutingName>(), &fields.value<RouteItem::Name>()}) {
        const QString label = value->toString().trimmed();
        if (!label.isEmpty())
            return label;
    }
    return QStringLiteral("未命名对象");
}

qlonglong routeId(const QVariant &routingId, const QVariant &rawId, const QVariant &pathId)
{
    if (routingId.toLongLong() > 0)
        return routingId.toLongLong();
    return rawId.toLongLong() > 0 ? rawId.toLongLong() : pathId.toLongLong();
}

// A route's line: its bounds are its points' widened by half the pen, not
// the outline a stroke of the whole line would give. Cosmetic pens are
// measured in the scene's units here as the stroke would measure them.
class RouteLine : public QGraphicsPathItem
{
public:
    RouteLine(const QPainterPath &path, const QPen &pen, QGraphicsItem *parent)
        : QGraphicsPathItem(path, parent)
    {
        setPen(pen);
        const qreal half = pen.widthF() / 2;
        mBounds = path.controlPointRect().adjusted(-half, -half, half, half);
    }
    QRectF boundingRect() const override { return mBounds; }

private:
    QRectF mBounds;
};

QGraphicsPathItem *addPath(QGraphicsItem *parent, const QPainterPath &path, const QPen &pen, qreal z)
{
    auto *item = new RouteLine(path, pen, parent);
    item->setBrush(Qt::NoBrush);
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setZValue(z);
    return item;
}

// Joined to the group, the item widens the group's bounding rectangle: a
// click anywhere in it finds the route, and the distance decides.
template<typename Item>
Item *joinRoute(QGraphicsItemGroup *group, Item *item)
{
    group->addToGroup(item);
    return item;
}

qreal pixelsPerUnit(const QTransform &toView)
{
    return std::hypot(toView.m11(), toView.m12());
}

// A route's group, whose markers widen its bounds as joined items would
// (see joinRoute), measured in the scene's units as a stroke's pen is.
class RouteGroup : public QGraphicsItemGroup
{
public:
    using QGraphicsItemGroup::QGraphicsItemGroup;
    QRectF boundingRect() const override { return QGraphicsItemGroup::boundingRect() | mMarkerBounds; }

    void addMarkers(const QVector<TrovaAutoRouteMarkers::Dot> &dots, qreal pixelsPerUnit)
    {
        if (dots.isEmpty())
            return;
        new TrovaAutoRouteMarkers(dots, pixelsPerUnit, this);
        prepareGeometryChange();
        for (const TrovaAutoRouteMarkers::Dot &dot : dots) {
            const qreal radius = (dot.diameter + dot.penWidth) / 2;
            mMarkerBounds |= QRectF(dot.position.x() - radius, dot.position.y() - radius, 2 * radius, 2 * radius);
        }
    }

private:
    QRectF mMarkerBounds;
};

// A route's waypoint dots, its line's ends for its first and last: the
// first's position is where its label stands.
QVector<TrovaAutoRouteMarkers::Dot> waypointDots(QVariantList waypoints, const QVariantList &points,
                                                 const QVector<QPointF> &polyline, const QColor &colour,
                                                 bool highlighted, bool hasTrigger)
{
    if (waypoints.isEmpty())
        waypoints = {points.first(), points.last()};
    QVector<TrovaAutoRouteMarkers::Dot> dots;
    dots.reserve(waypoints.size());
    // An import's routes bring a million waypoints: each is read in one pass.
    static thread_local MapReader<RoutePoint::X, RoutePoint::Y, PointValid> fields;
    for (int i = 0; i < waypoints.size(); ++i) {
        fields.read(waypoints.at(i));
        const QVariant &valid = fields.value<PointValid>();
        if (valid.isValid() && !valid.toBool())
            continue;
        const bool first = i == 0;
        const bool end = first || i == waypoints.size() - 1;
        const QPointF position = first ? polyline.first()
                                 : end ? polyline.last()
                                       : workbenchToScene(fields.value<RoutePoint::X>(), fields.value<RoutePoint::Y>());
        const QColor markerColour = end && hasTrigger ? QColor(0xff, 0x4d, 0x5e) : colour;
        const qreal diameter = end ? (highlighted ? 12 : 10) : (highlighted ? 9 : 7);
        dots.append({position, diameter, markerColour, end ? 2 : 1.6});
    }
    return dots;
}

} // namespace

// The labels in the order they are laid out, the next one's index, and
// those placed so far, for the zoom the layout began at.
struct TrovaAutoNativeCanvasHost::LabelLayout
{
    QList<QGraphicsItem *> labels;
    int next = 0;
    TrovaAutoPlacedLabels placed;
    QTransform toView;
    qreal maximumLift = 0;
};

qlonglong TrovaAutoNativeCanvasHost::overlayRouteId(const QVariantMap &item)
{
    return routeId(item.value(key<RouteItem::RoutingId>()), item.value(key<RouteItem::RawId>()),
                   item.value(key<RouteItem::PathId>()));
}

void TrovaAutoNativeCanvasHost::forgetRoutes()
{
    mRouteBatchTurn.cancel();
    mPendingRoutes = PendingRoutes();
    mLabelLayoutTimer.stop();
    mLabelLayout.reset();
    mRouteItems.clear();
    mRouteCentres.clear();
    mRoutePaths.clear();
    mRouteBundle = nullptr;
    mRouteLabelLayer = nullptr;
}

void TrovaAutoNativeCanvasHost::rebuildRouteOverlays()
{
    cancelObstacleDrag();
    forgetRoutes();
    mRouteLayer.remove();
    if (mBusinessRouteOverlayVisible && sceneAttached()) {
        QGraphicsItemGroup *root = mRouteLayer.create(mAttachedView->scene());
        mRouteLabelLayer = new QGraphicsItemGroup(root);
        mRouteLabelLayer->setZValue(RouteLayerLabelZ);
        const qreal scale = sceneScale();
        if (scale > 0) {
            mPendingRoutes = {mSceneRouteItems, mDraftBoundRouteItems, 0, scale};
            drawPendingRoutes();
        } else {
            qCritical("TROVA DUDA cannot draw route overlays with invalid scene scale: %g", scale);
        }
    }
    refreshSceneAfterOverlayChange();
}

// The routes are drawn a batch per turn of the event loop, so that a scene
// of many thousands of routes never holds the window: each turn draws for
// a few milliseconds (five hundred routes at least, which a hand-made
// scene's routes all are), the labels are laid out once the last is drawn.
void TrovaAutoNativeCanvasHost::drawPendingRoutes()
{
    constexpr int TurnMs = 25;
    constexpr int LeastPerTurn = 500;
    if (!mRouteLayer.root() || !sceneAttached()) {
        mPendingRoutes = PendingRoutes();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const qreal zoom = pixelsPerUnit(mAttachedView->transform());
    const int sceneCount = mPendingRoutes.scene.size();
    const int total = sceneCount + mPendingRoutes.draft.size();
    for (int drawn = 1; mPendingRoutes.next < total; ++drawn) {
        const int next = mPendingRoutes.next++;
        const bool inSceneList = next < sceneCount;
        drawRouteItem(*MapIn(inSceneList ? mPendingRoutes.scene.at(next) : mPendingRoutes.draft.at(next - sceneCount)),
                      inSceneList, mPendingRoutes.scale, zoom);
        if (drawn >= LeastPerTurn && clock.elapsed() >= TurnMs)
            break;
    }
    // Hidden until the last is drawn: the view would paint every route
    // drawn so far again after each turn.
    QGraphicsItemGroup *root = mRouteLayer.root();
    if (mPendingRoutes.next < total) {
        root->setVisible(false);
        mRouteBatchTurn.ask();
        return;
    }
    mPendingRoutes = PendingRoutes();
    layOutRouteLabels();
    root->setVisible(true);
}

void TrovaAutoNativeCanvasHost::drawRouteItem(const QVariantMap &item, bool inSceneList, qreal scale, qreal zoom)
{
    QGraphicsItemGroup *root = mRouteLayer.root();
    static thread_local RouteFields fields;
    fields.read(item);
    const QVariantList points = fields.value<RouteItem::Points>().toList();
    if (points.size() < 2)
        return;
    if (fields.value<RouteItem::RouteRole>().toString() == QLatin1String("continuousConnection")) {
        if (!mRuntimeOverlayMode)
            addPath(root, polylinePath(toScenePoints(points)),
                    roundCosmeticPen(participantColor(QStringLiteral("ego")), 2.5, Qt::DashLine), -1);
        return;
    }
    const QString kind = fields.value<RouteItem::ParticipantKind>().toString();
    const bool obstacle = kind == QLatin1String("obstacle");
    if (mRuntimeOverlayMode && obstacle)
        return;
    const bool pedestrianArea =
        kind == QLatin1String("pedestrian")
        && fields.value<RouteItem::MobilityModel>().toString() == QLatin1String("pedestrian_flow");
    const QString level = routeLevel(fields);
    if (mRuntimeOverlayMode) {
        const bool shown = pedestrianArea                         ? mRuntimeOptions.pedestrianAreaRouteVisible
                           : level == QLatin1String("trajectory") ? mRuntimeOptions.trajectoryRouteVisible
                           : level == QLatin1String("link")       ? mRuntimeOptions.linkRouteVisible
                                                                  : mRuntimeOptions.laneRouteVisible;
        if (!shown)
            return;
    }
    bool geometryMissing = false;
    QVector<QPointF> polyline = toScenePoints(points);
    if (pedestrianArea) {
        const QVariantList geometry = fields.value<RouteItem::RouteGeometry>().toList();
        if (geometry.size() >= 2)
            polyline = toScenePoints(geometry);
        else
            geometryMissing = true;
    }
    const qlonglong id = routeId(fields.value<RouteItem::RoutingId>(), fields.value<RouteItem::RawId>(),
                                 fields.value<RouteItem::PathId>());
    if (mHiddenRouteIds.contains(id))
        return;
    const bool highlighted = mHighlightedRouteId > 0 && mHighlightedRouteId == id;
    const bool hasTrigger = fields.value<HasTrigger>().toBool();
    const QString scope = fields.value<RouteItem::Scope>().toString();
    const QVariantList waypoints = fields.value<RouteItem::Waypoints>().toList();
    if (!obstacle && !pedestrianArea && !highlighted && !hasTrigger
        && !fields.value<RouteItem::ImportBatchId>().toString().isEmpty()) {
        TrovaAutoRouteBundle::Route route;
        route.id = id;
        route.kind = kind;
        route.level = level;
        route.scope = scope;
        route.label = routeLabel(fields);
        route.inSceneList = inSceneList;
        bundleRoute(std::move(route), waypoints, points, polyline, zoom);
        return;
    }

    auto *group = new RouteGroup(root);
    group->setZValue(highlighted ? 2 : 0);
    group->setData(0, id);
    group->setData(1, kind);
    group->setData(2, hasTrigger);
    group->setData(3, scope);
    group->setData(4, level);
    group->setData(5, inSceneList);
    if (geometryMissing) {
        const QString error = fields.value<RouteGeometryError>().toString();
        group->setToolTip(
            plainToolTip(error.isEmpty() ? QStringLiteral("行人路径当前无法规划，请检查途经点和行人面域。") : error));
    }
    QPainterPath path = polylinePath(polyline);
    if (obstacle)
        path.closeSubpath();
    if (mRuntimeOverlayMode && !obstacle)
        group->setOpacity(RuntimeRouteOpacity);
    mRouteItems.insert(id, group);
    mRouteCentres.insert(id, path.boundingRect().center());
    mRoutePaths.insert(id, path);
    if (id == mBlinkingRouteId && mRouteBlinkTimer.isActive())
        group->setOpacity(mRouteBlinkTick % 2 == 1 ? 1.0 : BlinkDimOpacity);

    if (obstacle) {
        drawObstacle(group, path, highlighted, scale);
        return;
    }
    const QColor colour = geometryMissing ? QColor(0xef, 0x44, 0x44) : participantColor(kind);
    const bool link = level == QLatin1String("link");
    const Qt::PenStyle style = geometryMissing ? Qt::DashLine : Qt::SolidLine;
    const qreal bandWidth = link ? (highlighted ? 11.5 : 8.5) : (highlighted ? 10 : 7);
    const qreal lineWidth = link ? (highlighted ? 5 : 3.6) : (highlighted ? 4 : 2.8);
    joinRoute(group,
              addPath(nullptr, path, roundCosmeticPen(withAlpha(colour, highlighted ? 115 : 65), bandWidth, style), 0));
    joinRoute(group, addPath(nullptr, path, roundCosmeticPen(colour, lineWidth, style), 0));

    const QVector<TrovaAutoRouteMarkers::Dot> dots =
        waypointDots(waypoints, points, polyline, colour, highlighted, hasTrigger);
    group->addMarkers(dots, zoom);
    if (!dots.isEmpty() && !mRuntimeOverlayMode)
        drawRouteLabel(dots.first().position, routeLabel(fields), hasTrigger, colour);
}

// An imported route joins the one item that draws them all (a highlighted
// one or one with a trigger stays a group of its own). `route` comes with
// what the caller read of the item.
void TrovaAutoNativeCanvasHost::bundleRoute(TrovaAutoRouteBundle::Route route, const QVariantList &waypoints,
                                            const QVariantList &points, const QVector<QPointF> &polyline, qreal zoom)
{
    if (!mRouteBundle) {
        const OverlayPalette &colours = overlayPalette(mLightTheme);
        mRouteBundle = new TrovaAutoRouteBundle({colours.labelText, colours.labelPlate},
                                                mAttachedView->screen()->geometry().height(), zoom,
                                                !mRuntimeOverlayMode, mRouteLayer.root());
        if (mRuntimeOverlayMode)
            mRouteBundle->setOpacity(RuntimeRouteOpacity);
        // The routes still to draw, this one among them: most of a list
        // with imported routes is.
        mRouteBundle->reserve(mPendingRoutes.scene.size() + mPendingRoutes.draft.size() - mPendingRoutes.next + 1);
    }
    route.colour = participantColor(route.kind);
    QVector<QPointF> dots;
    for (const TrovaAutoRouteMarkers::Dot &dot : waypointDots(waypoints, points, polyline, route.colour, false, false))
        dots << dot.position;
    const qlonglong id = route.id;
    mRouteBundle->addRoute(std::move(route), polyline, dots);
    if (id == mBlinkingRouteId && mRouteBlinkTimer.isActive())
        setRouteOpacity(id, mRouteBlinkTick % 2 == 1 ? routeBaseOpacity(id) : BlinkDimOpacity);
}

void TrovaAutoNativeCanvasHost::drawObstacle(QGraphicsItemGroup *group, const QPainterPath &path, bool highlighted,
                                             qreal scale)
{
    const OverlayPalette &colours = overlayPalette(mLightTheme);
    QPen outline;
    if (highlighted) {
        outline = roundCosmeticPen(colours.highlightedObstacleOutline, 3.2);
    } else {
        outline = QPen(QBrush(colours.obstacleOutline), 0.14 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    const QRectF bounds = path.boundingRect();
    QLinearGradient stripes(bounds.topLeft(), bounds.bottomRight());
    const qreal half = std::max(bounds.width(), bounds.height()) / 2;
    if (half > 0) {
        qreal stripe = 0.3 / scale;
        int count = int(std::ceil(half / (2 * stripe)));
        if (count > MaximumObstacleStripes) {
            count = MaximumObstacleStripes;
            stripe = half / (2 * count);
        }
        for (int i = 0; i < count; ++i) {
            const qreal a = 2 * i * stripe / half;
            const qreal b = (2 * i * stripe + stripe) / half;
            if (a <= 1)
                stripes.setColorAt(a, colours.obstacleStripeA);
            if (b <= 1)
                stripes.setColorAt(b, colours.obstacleStripeB);
        }
    }
    if (highlighted)
        joinRoute(group,
                  addPath(nullptr, path, roundCosmeticPen(withAlpha(colours.highlightedObstacleOutline, 105), 9), 0));
    QGraphicsPathItem *shape = joinRoute(group, addPath(nullptr, path, outline, 0.1));
    shape->setBrush(stripes);
}

void TrovaAutoNativeCanvasHost::drawRouteLabel(const QPointF &position, const QString &text, bool hasTrigger,
                                               const QColor &routeColour)
{
    const OverlayPalette &colours = overlayPalette(mLightTheme);
    QGraphicsItemGroup *label = addPixelGroup(mRouteLabelLayer, position);
    QGraphicsSimpleTextItem *textItem = addText(label, text, 10, colours.labelText);
    textItem->setPos(10, -22);
    QRectF plate = textItem->boundingRect().adjusted(-5, -3, 5, 3).translated(textItem->pos());
    if (hasTrigger) {
        const QColor red(0xff, 0x33, 0x4d);
        const qreal right = plate.right();
        const qreal centre = plate.center().y();
        auto *ring = new QGraphicsEllipseItem(right + 5, centre - 4.5, 9, 9, label);
        ring->setPen(cosmeticPen(red, 1.5));
        ring->setBrush(Qt::NoBrush);
        auto *dot = new QGraphicsEllipseItem(right + 8, centre - 1.5, 3, 3, label);
        dot->setPen(Qt::NoPen);
        dot->setBrush(red);
        plate.setRight(right + 18);
    }
    auto *plateItem = new QGraphicsRectItem(plate, label);
    plateItem->setBrush(withAlpha(colours.labelPlate, 210));
    plateItem->setPen(cosmeticPen(routeColour, 1));
    plateItem->setZValue(-1);
}

// Labels keep their pixel size at any zoom, so routes that start close
// together (a lead and a following vehicle) would have their labels cover
// one another: at the view's zoom each label that would cover one drawn
// before it is lifted just above it. A label that would have to rise more
// than a screen's height above its route is no longer seen as that route's
// and is hidden until a zoom gives it room: this also bounds the work when
// thousands of routes start side by side. Runs again whenever the zoom
// changes, also when the view zoomed by itself (kept fitted as it was
// resized).
void TrovaAutoNativeCanvasHost::layOutRouteLabels()
{
    mLabelLayoutTimer.stop();
    mLabelLayout.reset();
    if (!mRouteLabelLayer || !mAttachedView)
        return;
    const QTransform toView = mAttachedView->transform();
    mRouteLabelTransform = toView;
    for (QGraphicsItem *group : qAsConst(mRouteItems)) {
        for (QGraphicsItem *child : group->childItems()) {
            if (child->type() == TrovaAutoRouteMarkers::Type)
                static_cast<TrovaAutoRouteMarkers *>(child)->setZoom(pixelsPerUnit(toView));
        }
    }
    if (mRouteBundle)
        mRouteBundle->setZoom(pixelsPerUnit(toView));
    mLabelLayout = std::make_shared<LabelLayout>();
    mLabelLayout->labels = mRouteLabelLayer->childItems();
    mLabelLayout->toView = toView;
    mLabelLayout->maximumLift = mAttachedView->screen()->geometry().height();
    layOutPendingRouteLabels();
}

// The labels are laid out a thousand per turn of the event loop (a few
// milliseconds), so that an import's many thousands never hold the window
// while a hand-made scene's are laid out at once. Until the last is laid
// out the labels are hidden, as the rest would still stand where the old
// zoom put them.
void TrovaAutoNativeCanvasHost::layOutPendingRouteLabels()
{
    constexpr int LabelsPerTurn = 1000;
    LabelLayout *layout = mLabelLayout.get();
    if (!layout || !mRouteLabelLayer)
        return;
    const int end = std::min(layout->next + LabelsPerTurn, int(layout->labels.size()));
    while (layout->next < end) {
        QGraphicsItem *label = layout->labels.at(layout->next++);
        // Its anchor without the lift it may already have.
        const QPointF anchor = layout->toView.map(mRouteLabelLayer->mapToScene(label->pos()));
        const QRectF own = label->childrenBoundingRect().translated(anchor);
        const qreal lift = layout->placed.liftFor(own, layout->maximumLift);
        const bool shown = lift <= layout->maximumLift;
        label->setVisible(shown);
        if (shown) {
            label->setTransform(QTransform::fromTranslate(0, -lift));
            layout->placed.add(own.translated(0, -lift));
        }
    }
    const bool finished = layout->next >= layout->labels.size();
    mRouteLabelLayer->setVisible(finished);
    if (finished)
        mLabelLayout.reset();
    else
        mLabelLayoutTimer.start();
}

qreal TrovaAutoNativeCanvasHost::routeBaseOpacity(qlonglong routeId) const
{
    const QGraphicsItem *group = mRouteItems.value(routeId);
    const bool obstacle = group && group->data(1).toString() == QLatin1String("obstacle");
    return mRuntimeOverlayMode && !obstacle ? RuntimeRouteOpacity : 1.0;
}

QPainterPath TrovaAutoNativeCanvasHost::routePath(qlonglong routeId) const
{
    if (mRoutePaths.contains(routeId) || !mRouteBundle)
        return mRoutePaths.value(routeId);
    const int index = mRouteBundle->indexOf(routeId);
    return index >= 0 ? mRouteBundle->path(index) : QPainterPath();
}

// A bundled route's opacity is a share of the bundle's own.
bool TrovaAutoNativeCanvasHost::setRouteOpacity(qlonglong routeId, qreal opacity)
{
    if (QGraphicsItemGroup *group = mRouteItems.value(routeId)) {
        group->setOpacity(opacity);
        return true;
    }
    if (!mRouteBundle || mRouteBundle->indexOf(routeId) < 0)
        return false;
    mRouteBundle->setRouteOpacity(routeId, opacity / mRouteBundle->opacity());
    return true;
}

void TrovaAutoNativeCanvasHost::stopRouteBlink()
{
    setRouteOpacity(mBlinkingRouteId, routeBaseOpacity(mBlinkingRouteId));
    endRouteBlink();
}

// Ends a blink without touching the route's opacity.
void TrovaAutoNativeCanvasHost::endRouteBlink()
{
    mRouteBlinkTimer.stop();
    mBlinkingRouteId = 0;
    mRouteBlinkTick = 0;
}

void TrovaAutoNativeCanvasHost::advanceRouteBlink()
{
    ++mRouteBlinkTick;
    const qreal base = routeBaseOpacity(mBlinkingRouteId);
    const bool blinking = mRouteBlinkTick < 12;
    if (!setRouteOpacity(mBlinkingRouteId, blinking ? (mRouteBlinkTick % 2 == 1 ? base : 0.08) : base)) {
        endRouteBlink();
        return;
    }
    if (!blinking)
        endRouteBlink();
    if (mAttachedView)
        mAttachedView->viewport()->update();
}

void TrovaAutoNativeCanvasHost::refreshSceneAfterOverlayChange()
{
    if (!sceneAttached() || !mAttachedView->viewport())
        return;
    refreshView();
    mAttachedView->viewport()->update();
    schedulePaintRecovery();
}

void TrovaAutoNativeCanvasHost::removeOverlayItems()
{
    cancelObstacleDrag();
    endRouteBlink();
    forgetRoutes();
    forgetSignalLamps();
    for (TrovaAutoOverlayLayer *layer : {&mRouteLayer, &mDraftLayer, &mSignalLampLayer, &mParkingLayer, &mDispatchLayer,
                                         &mTtcLayer, &mVehicleInfoLayer})
        layer->remove();
    mSelectedRuntimeVehicle = 0;
}

// The host cleared or destroyed its scene: what pointed into the lost roots
// is forgotten, nothing is deleted. A scene cleared to be shown again (the
// host redraws its network after a save) gets the overlays back on the next
// turn of the event loop, when the host is done with it.
void TrovaAutoNativeCanvasHost::forgetDroppedOverlays()
{
    if (!mRouteLayer.root()) {
        mObstacleDrag = ObstacleDrag();
        forgetRoutes();
    }
    if (!mSignalLampLayer.root())
        forgetSignalLamps();
    mOverlayRestoreTimer.start(0);
}

void TrovaAutoNativeCanvasHost::restoreDroppedOverlays()
{
    if (!sceneAttached())
        return;
    if (!mRouteLayer.root())
        rebuildRouteOverlays();
    if (!mDraftLayer.root())
        rebuildDraftRouteOverlay();
    if (!mSignalLampLayer.root())
        rebuildSignalLampOverlay();
}

void TrovaAutoNativeCanvasHost::clearOverlays()
{
    removeOverlayItems();
    endPointerInteraction();
    mDraft.active = false;
    mDraft.kind.clear();
    mDraft.points.clear();
    if (manualDriveModeOn())
        endManualDriveModes();
    mSceneRouteItems.clear();
    mDraftBoundRouteItems.clear();
    mHiddenRouteIds.clear();
    mRuntimeVehicles = TrovaAutoRuntimeVehicleItems();
    mDispatchProgressItems.clear();
    mSignalLampBindingItems.clear();
    mPedestrianAreaItems.clear();
    mInteractionItems.clear();
    mHighlightedRouteId = 0;
    mSignalLampBindingMode = false;
}

void TrovaAutoNativeCanvasHost::rebuildRuntimeOverlays()
{
    rebuildParkingCountdownOverlay();
    rebuildDispatchProgressOverlay();
    rebuildVehicleInfoOverlay();
    rebuildInteractionTtcOverlay();
}
