// The route being drawn: its path so far, a marker on every point and, for
// trajectories, the Bezier handles.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QGraphicsItemGroup>
#include <QGraphicsPathItem>
#include <QGraphicsView>

using namespace TrovaAutoCanvasPaint;
namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
using TrovaAutoProtocolKeys::key;

namespace {

// Workbench y runs against scene y, so y changes sign: a control at (5, 3) becomes (5, -3).
// Missing coordinates read as 0, so callers ask hasControl first.
QPointF controlPoint(const QVariantMap &point, bool incoming)
{
    return incoming ? QPointF(point.value(key(RoutePoint::IncomingControlX)).toDouble(),
                              -point.value(key(RoutePoint::IncomingControlY)).toDouble())
                    : QPointF(point.value(key(RoutePoint::OutgoingControlX)).toDouble(),
                              -point.value(key(RoutePoint::OutgoingControlY)).toDouble());
}

// A point without the flag counts as having no control on that side.
bool hasControl(const QVariantMap &point, bool incoming)
{
    return point.value(key(incoming ? RoutePoint::HasIncomingControl : RoutePoint::HasOutgoingControl)).toBool();
}

// Joins neighbouring points with cubic Bezier curves, using the outgoing control of the earlier
// point and the incoming control of the later one. A missing control falls back on its own point,
// so from (0, 0) to (10, 0) without controls the curve is a straight line. One point gives a path
// with a start and no segment.
QPainterPath trajectoryPath(const QVariantList &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    QVariantMap previous = points.first().toMap();
    path.moveTo(workbenchToScene(previous));
    for (int i = 1; i < points.size(); ++i) {
        const QVariantMap point = points.at(i).toMap();
        const QPointF from = workbenchToScene(previous);
        const QPointF to = workbenchToScene(point);
        path.cubicTo(hasControl(previous, false) ? controlPoint(previous, false) : from,
                     hasControl(point, true) ? controlPoint(point, true) : to, to);
        previous = point;
    }
    return path;
}

} // namespace

// Draws the whole draft anew from mDraft; nothing of the former drawing is reused.
void TrovaAutoNativeCanvasHost::rebuildDraftRouteOverlay()
{
    // Comes before the test, so a draft that has ended or may not be shown also loses its old
    // drawing.
    mDraftLayer.remove();
    if (!sceneAttached() || !mDraft.active || (mRuntimeOverlayMode && mDraft.kind == QLatin1String("obstacle")))
        return;
    QGraphicsItemGroup *root = mDraftLayer.create(mAttachedView->scene());

    const bool trajectory = mDraft.level == QLatin1String("trajectory");
    const bool pedestrian = mDraft.kind == QLatin1String("pedestrian");
    // Kinds whose line may follow geometry supplied with the points instead of joining the points
    // directly. A pedestrian draft counts here at trajectory level; at other levels it is handled
    // as an area.
    const bool snapping = mDraft.kind == QLatin1String("ego") || mDraft.kind == QLatin1String("motor")
                          || mDraft.kind == QLatin1String("nonmotor") || (pedestrian && trajectory);
    const bool pedestrianArea = pedestrian && !trajectory;
    const QVariantList &points = mDraft.points;

    QVariantList linePoints = points;
    bool onGeometry = false;
    if ((snapping || pedestrianArea) && !points.isEmpty()) {
        // The last point carries the geometry of the whole path. With points A, B and C, the list
        // on C replaces all three as the line.
        const QVariantList geometry = points.last().toMap().value(key(RoutePoint::RouteGeometry)).toList();
        if (!geometry.isEmpty()) {
            linePoints = geometry;
            onGeometry = true;
        } else if (pedestrianArea && points.size() > 1) {
            // Not drawn until the host has resolved the path.
            linePoints.clear();
        }
    }
    // Trajectories are drawn from their own points and handles, whatever geometry was found above.
    const QPainterPath path =
        trajectory && !points.isEmpty() ? trajectoryPath(points) : polylinePath(toScenePoints(linePoints));

    const QColor colour = participantColor(mDraft.kind);
    const OverlayPalette &colours = overlayPalette(mLightTheme);
    // The first and last markers move to the ends of the geometry so that they sit on the drawn
    // line; those between stay at their own points. A single point takes the first branch and goes
    // to the start.
    const bool markersOnGeometry = snapping && !trajectory && onGeometry;
    const QVector<QPointF> geometryPoints = markersOnGeometry ? toScenePoints(linePoints) : QVector<QPointF>();
    for (int i = 0; i < points.size(); ++i) {
        const QVariantMap point = points.at(i).toMap();
        QPointF position = workbenchToScene(point);
        if (markersOnGeometry && i == 0)
            position = geometryPoints.first();
        else if (markersOnGeometry && i == points.size() - 1)
            position = geometryPoints.last();
        if (trajectory) {
            drawTrajectoryControlHandle(root, point, position, true, colour);
            drawTrajectoryControlHandle(root, point, position, false, colour);
        }
        const qreal diameter = trajectory ? 12 : 10;
        // The rectangle is centred on the item's origin, for a trajectory from -6 to 6, so the
        // position given below is the centre of the marker.
        auto *marker = new QGraphicsEllipseItem(-diameter / 2, -diameter / 2, diameter, diameter);
        placeInPixels(marker, root, position);
        marker->setBrush(colour);
        marker->setPen(QPen(colours.markerOutline, 1.2));
    }

    // Halo and line share one path and are stacked by negative z: halo at -2, line at -1, then the
    // handle lines at -0.5, so the path does not cover the handles.
    auto *halo = new QGraphicsPathItem(path, root);
    halo->setPen(roundCosmeticPen(withAlpha(colour, 55), 7));
    halo->setBrush(Qt::NoBrush);
    halo->setZValue(-2);
    auto *line = new QGraphicsPathItem(path, root);
    line->setPen(roundCosmeticPen(colour, 2.6, Qt::DashLine));
    line->setBrush(Qt::NoBrush);
    line->setZValue(-1);
}

// Draws one side's handle, a dashed line from the anchor to a round knob, and nothing when the
// point has no control on that side. The caller can therefore ask for both sides of every point.
void TrovaAutoNativeCanvasHost::drawTrajectoryControlHandle(QGraphicsItem *root, const QVariantMap &point,
                                                            const QPointF &anchor, bool incoming, const QColor &colour)
{
    if (!hasControl(point, incoming))
        return;
    const QPointF handle = controlPoint(point, incoming);
    // Starts at the anchor passed in, which is where the caller puts the point's marker.
    auto *line = new QGraphicsLineItem(QLineF(anchor, handle), root);
    line->setPen(cosmeticPen(colour, 1, Qt::DashLine));
    line->setZValue(-0.5);
    // Centred on its origin like the markers, so the middle of the knob lies on the control point.
    auto *knob = new QGraphicsEllipseItem(-4, -4, 8, 8);
    placeInPixels(knob, root, handle);
    knob->setBrush(overlayPalette(mLightTheme).knobFace);
    knob->setPen(cosmeticPen(colour, 1.5));
}
