#pragma once

#include "RoadNet.h"
#include "RoadSceneRoute.h"

#include <QHash>
#include <QPointF>
#include <QVector>

// Where the routes of a scene run on the open network. A point the user
// places on a lane-level route is moved onto the centre line of the nearest
// lane, on a link-level route onto the centre line of the nearest link; a
// point farther than SnapDistance from every one is refused. The route
// between two such points follows the network: at the link level the links
// and connectors between them by the shortest way; at the lane level the
// lanes along those links, changing lanes within a link where the next
// lane connector or the point needs another lane. A trajectory runs through
// its points as they are, bent by their control points. Points are in the
// network's scene frame (y downwards).
class HostRoutePlanner
{
public:
    // How far from a centre line (m) a point may lie to be taken onto it.
    static constexpr qreal SnapDistance = 15;
    // The length (m) over which a lane change crosses to the next lane.
    static constexpr qreal LaneChangeLength = 30;

    // A point of a lane- or link-level route as it lies on the network.
    struct Anchor
    {
        QPointF position;
        const TROVA_NET::RoadLink *link = nullptr;
        // Null at the link level.
        const TROVA_NET::RoadLane *lane = nullptr;
        // From the start of the lane's or link's centre line.
        qreal distance = 0;
    };

    explicit HostRoutePlanner(const TROVA_NET::RoadNet &net);

    // Takes the point onto the network; empty on success, else why not (in
    // the user's words, like every reason here).
    QString resolve(QPointF point, TROVA_NET::RoadRouteLevel level, Anchor *anchor) const;
    // The line through the anchors in their order; empty on success, else
    // why there is none. Without throughEveryLane a lane-level line passes
    // the middle anchors on their links but keeps the lane it is on, where
    // the link has one of that number.
    QString path(const QVector<Anchor> &anchors, QVector<QPointF> *line, bool throughEveryLane = true) const;
    // Plans a lane- or link-level route's line again from its waypoints, by
    // its forcePass; empty on success, else why not (the route unchanged).
    QString replan(TROVA_NET::RoadSceneRoute *route) const;
    // The ids of the links from the start of one link to the end of the
    // other by the shortest way, passing only connectors with lane
    // connectors; empty when there is none.
    QVector<qint64> linkIds(const TROVA_NET::RoadLink &from, const TROVA_NET::RoadLink &to) const;
    // The curve of a trajectory through its waypoints.
    static QVector<QPointF> trajectoryPath(const QVector<TROVA_NET::RoadSceneWaypoint> &waypoints);
    // Takes a lane- or link-level route's waypoints onto the network (the
    // anchors, in their order) and gives the route's line through them; a
    // trajectory stays as it was drawn. Empty on success, else why not.
    QString place(TROVA_NET::RoadRouteLevel level, QVector<TROVA_NET::RoadSceneWaypoint> *waypoints,
                  QVector<QPointF> *line, QVector<Anchor> *anchors) const;

private:
    // The links from one anchor's link to the next one's, both included.
    bool linkSequence(const Anchor &from, const Anchor &to, QVector<const TROVA_NET::RoadLink *> *links) const;
    void appendLinkLevel(const Anchor &from, const Anchor &to, const QVector<const TROVA_NET::RoadLink *> &links,
                         QVector<QPointF> *line) const;
    // Returns where the line ends: `to`, or with keepLane the point beside
    // it on the lane the line arrives on.
    Anchor appendLaneLevel(const Anchor &from, const Anchor &to, const QVector<const TROVA_NET::RoadLink *> &links,
                           bool keepLane, QVector<QPointF> *line) const;

    const TROVA_NET::RoadNet &mNet;
    // The connectors with lane connectors that leave each link.
    QHash<qint64, QVector<const TROVA_NET::RoadConnector *>> mExits;
};
