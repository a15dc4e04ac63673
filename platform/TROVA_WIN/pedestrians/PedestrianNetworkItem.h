#pragma once

#include "HostPedestrianRegions.h"
#include "SimulationFrame.h"

#include <QGraphicsItem>
#include <QPolygonF>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

namespace TROVA_NET {
class RoadPedestrianNet;
}

class HostCrosswalkLamp;
class HostPedestrianPath;
class HostPedestrianPathPoint;

// Makes the item of the record's kind, a child of `parent`.
TROVA_WIN_EXPORT QGraphicsItem *newHostPedestrianRegion(const TROVA_NET::RoadPedestrianRegion &record,
                                                        QGraphicsItem *parent);

// The pedestrian network in the scene: its regions, crosswalk lamps, path
// points and start, end and decision points as the host's pedestrian items
// (children of this one, which the host's view draws and scripts meet as
// these items), and its paths as dashed lines through their points. The
// lamps are coloured during a run as the frame has it. One scene unit is
// one metre.
//
// It stays while its network is open, so a script's objects of its items
// stay the same: sync() brings it up to the network after a change, making
// items for new records and bringing the others up to theirs. An item whose
// record went is taken out of the scene and kept, detached, until this
// goes; a removed region is retired for scripts at once. What a script
// changes through a region goes to the sink.
class PedestrianNetworkItem : public QGraphicsItem
{
public:
    explicit PedestrianNetworkItem(const TROVA_NET::RoadPedestrianNet &pedestrians);
    ~PedestrianNetworkItem() override;

    void sync(const TROVA_NET::RoadPedestrianNet &pedestrians);
    // For the regions there are and the ones to come.
    void setRegionSink(const HostRegionRecord::Sink &sink);

    // The lamps' colours of a run's frame; null: dark.
    void setFrame(const TROVA_MODEL::SimulationFrame *frame);
    // In id order, as the host hands them out.
    QVector<HostPedestrianPath *> paths() const;
    QVector<QGraphicsItem *> regions() const;
    QVector<HostCrosswalkLamp *> lamps() const { return mLamps; }
    // Null when the network holds no such record.
    QGraphicsItem *region(qint64 id) const;
    HostPedestrianPath *path(qint64 id) const;
    HostPedestrianPathPoint *node(qint64 id) const;
    // A point of a path between its ends.
    HostPedestrianPathPoint *middlePoint(qint64 id) const;
    HostCrosswalkLamp *lamp(qint64 id) const;
    // Shows the size dots of the topmost region at the scene point only.
    void showSizeDotsAt(QPointF scenePoint);

    QRectF boundingRect() const override { return mBounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct PathItems
    {
        std::unique_ptr<HostPedestrianPath> path;
        // The path's own points, which go with it.
        QVector<HostPedestrianPathPoint *> ownPoints;
    };

    void detach(QGraphicsItem *item);
    void addPath(const TROVA_NET::RoadPedestrianNet &pedestrians, qint64 pathId);

    std::map<qint64, QGraphicsItem *> mRegions;
    std::map<qint64, HostPedestrianPathPoint *> mNodes;
    std::map<qint64, PathItems> mPaths;
    std::map<qint64, HostPedestrianPathPoint *> mMiddlePoints;
    QVector<HostCrosswalkLamp *> mLamps;
    QVector<QPolygonF> mLines;
    QRectF mBounds;
    HostRegionRecord::Sink mRegionSink;
    std::vector<std::unique_ptr<QGraphicsItem>> mDetached;
    std::vector<std::unique_ptr<HostPedestrianPath>> mDetachedPaths;
};
