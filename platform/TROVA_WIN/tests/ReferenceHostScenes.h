/*
 * Builds the route payloads that tests send to the host and turns the points in its answers back
 * into scene coordinates. Payload y has the opposite sign to scene y, so it is negated once on the
 * way out and once on the way back.
 */
#pragma once

#include "ReferenceHostWindow.h"
#include "TrovaAutoHostProtocol.h"

#include <QPointF>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// Scene drafts' routes as the reference host's tests send and read them.
namespace ReferenceHostScenes {

// An answer without this entry, or with one that is no map, gives an empty map.
inline QVariantMap data(const QVariantMap &answer)
{
    return ReferenceHostWindow::value(answer, TrovaAutoHostProtocol::Answer::Data).toMap();
}

// A point as the workbench sends it: y upwards.
inline QVariantMap point(QPointF scene, qreal speed = 0)
{
    namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
    // Scene point (3, 5) goes out as x 3, y -5.
    return {{RoutePoint::X, scene.x()}, {RoutePoint::Y, -scene.y()}, {RoutePoint::DesiredSpeedKmh, speed}};
}

inline QPointF sceneOf(const QVariant &item)
{
    namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
    const QVariantMap map = item.toMap();
    // A missing coordinate reads as 0.
    return {ReferenceHostWindow::value(map, RoutePoint::X).toDouble(),
            -ReferenceHostWindow::value(map, RoutePoint::Y).toDouble()};
}

// A list of point items as scene points.
inline QVector<QPointF> sceneLine(const QVariant &items)
{
    QVector<QPointF> line;
    for (const QVariant &item : items.toList())
        line << sceneOf(item);
    return line;
}

// The points go in unchanged, so they must already be y upwards, as point() makes them.
inline QVariantMap route(const QString &kind, const QString &level, const QVariantList &points, qint64 typeCode = 0,
                         const QString &sceneKey = QStringLiteral("scene:1"))
{
    namespace Payload = TrovaAutoHostProtocol::Payload;
    return {{Payload::ParticipantKind, kind},
            {Payload::RouteLevel, level},
            {Payload::RouteName, kind + "路径1"},
            {Payload::SceneId, sceneKey},
            {Payload::Points, points},
            {Payload::VehicleTypeCode, typeCode},
            {Payload::DispatchTimeSec, 0},
            {Payload::TrajectoryInteractionMode, 0},
            {Payload::DeferSnapshotRefresh, true}};
}

} // namespace ReferenceHostScenes
