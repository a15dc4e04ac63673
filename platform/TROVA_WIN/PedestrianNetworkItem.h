#pragma once

#include "SimulationFrame.h"

#include <QColor>
#include <QGraphicsItem>
#include <QHash>
#include <QPolygonF>
#include <QVector>

namespace TROVA_NET {
class RoadPedestrianNet;
}

// The pedestrian network drawn in one item: its regions in their colours
// (obstacles shaded, crosswalks striped), its paths as dashed lines through
// their points, and a lamp at each end of a crosswalk, coloured during a
// run as the frame has it. One scene unit is one metre.
class PedestrianNetworkItem : public QGraphicsItem
{
public:
    explicit PedestrianNetworkItem(const TROVA_NET::RoadPedestrianNet &pedestrians);

    // The lamps' colours of a run's frame; null: dark.
    void setFrame(const TROVA_MODEL::SimulationFrame *frame);

    QRectF boundingRect() const override { return mBounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Region
    {
        QPolygonF outline;
        QColor colour;
        bool obstacle;
        // A crosswalk's stripes; empty for other kinds.
        QVector<QPolygonF> stripes;
    };

    struct Lamp
    {
        qint64 id;
        QPointF position;
    };

    QVector<Region> mRegions;
    QVector<QPolygonF> mPaths;
    QVector<Lamp> mLamps;
    QHash<qint64, TROVA_MODEL::LampColour> mColours;
    QRectF mBounds;
};
