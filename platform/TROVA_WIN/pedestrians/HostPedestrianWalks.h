#pragma once

#include "RoadPedestrianNet.h"

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <vector>

// The ways pedestrians walk through the network's pedestrian areas: every
// region but an obstacle is walkable, obstacles are not. A way between two
// points keeps within the walkable areas and 0.6 m clear of the obstacles
// (but near its own ends); it is found on a grid of cells over the areas and
// then straightened wherever the straight line stays so.
class HostPedestrianWalks
{
public:
    explicit HostPedestrianWalks(const TROVA_NET::RoadPedestrianNet &pedestrians);

    bool hasAreas() const { return !mWalkable.isEmpty(); }
    // Whether the network's areas are still those this was made over.
    bool madeOver(const TROVA_NET::RoadPedestrianNet &pedestrians) const;
    // The walkable areas as the workbench checks its points against them:
    // maps of id, name, kind and their outline's points in the scene's frame
    // (not the negated y of route points).
    static QVariantList areaItems(const TROVA_NET::RoadPedestrianNet &pedestrians);

    // The way through the waypoints (in the scene's frame), from the first
    // to the last; empty on success, else why not, naming the waypoint
    // (counted from 1) that lies outside the areas or cannot be reached.
    QString walk(const QVector<QPointF> &waypoints, QVector<QPointF> *way) const;

private:
    static void outlines(const TROVA_NET::RoadPedestrianNet &pedestrians, QVector<QPolygonF> *walkable,
                         QVector<QPolygonF> *obstacles);
    bool walkable(QPointF point) const;
    // Whether the point lies in an obstacle or within the clearance of one.
    bool nearObstacle(QPointF point) const;
    int cellAt(QPointF point) const;
    QPointF centre(int cell) const;
    // A walkable cell at or next to the point's; -1 for none.
    int nearestOpenCell(QPointF point) const;
    // Whether the straight line stays walkable and clear of obstacles.
    bool clearLine(QPointF from, QPointF to) const;
    // The cells from one to the other, or empty when they are not joined.
    std::vector<int> search(int from, int to) const;
    void leg(QPointF from, QPointF to, const std::vector<int> &cells, QVector<QPointF> *way) const;

    QVector<QPolygonF> mWalkable;
    QVector<QPolygonF> mObstacles;
    QPointF mOrigin;
    double mCellSize = 0.5;
    int mColumns = 0;
    int mRows = 0;
    std::vector<quint8> mOpen;
};
