#pragma once

#include "HostCommandArea.h"

#include <QPointF>
#include <QVector>

#include <memory>

class HostPedestrianWalks;

// The pedestrian area routes of a fragment draft: walked through the
// network's pedestrian areas, previewed point by point, made, changed and
// removed.
class HostPedestrianRouteCommands : private HostCommandArea
{
public:
    explicit HostPedestrianRouteCommands(HostSession &session);
    ~HostPedestrianRouteCommands();

    void addTo(HostCommandTable &table);

private:
    const HostPedestrianWalks &pedestrianWalks() const;
    // The waypoints of an area route's payload, in the scene's frame, and the
    // way through them; empty when they are good, else why not.
    QString plan(const QVariantMap &payload, QVector<QPointF> *waypoints, QVector<QPointF> *way) const;
    QVariantMap preview(const QVariantMap &payload);
    QVariantMap create(const QVariantMap &payload);
    QVariantMap update(const QVariantMap &payload);
    QVariantMap remove(const QVariantMap &payload);

    // The walkable grid of the last areas planned over: a route drawn point
    // by point asks for a preview at each point.
    mutable std::shared_ptr<const HostPedestrianWalks> mPedestrianWalks;
};
