#pragma once

#include "SimulationFrame.h"

#include <QGraphicsItem>
#include <QPolygonF>
#include <QVector>

#include <memory>
#include <vector>

namespace TROVA_NET {
class RoadPedestrianNet;
}

class HostCrosswalkLamp;
class HostPedestrianPath;

// The pedestrian network in the scene: its regions, crosswalk lamps and
// path points as the host's pedestrian items (children of this one, which
// the host's view draws and scripts meet as these items), and its paths as
// dashed lines through their points. The lamps are coloured during a run as
// the frame has it. One scene unit is one metre.
class PedestrianNetworkItem : public QGraphicsItem
{
public:
    explicit PedestrianNetworkItem(const TROVA_NET::RoadPedestrianNet &pedestrians);
    ~PedestrianNetworkItem() override;

    // The lamps' colours of a run's frame; null: dark.
    void setFrame(const TROVA_MODEL::SimulationFrame *frame);
    // The paths, as the host hands them out.
    QVector<HostPedestrianPath *> paths() const;
    // Shows the size dots of the topmost region at the scene point only.
    void showSizeDotsAt(QPointF scenePoint);

    QRectF boundingRect() const override { return mBounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QVector<QGraphicsItem *> mRegions;
    QVector<QPolygonF> mLines;
    std::vector<std::unique_ptr<HostPedestrianPath>> mPaths;
    QVector<HostCrosswalkLamp *> mLamps;
    QRectF mBounds;
};
