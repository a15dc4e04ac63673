#pragma once

#include "TrovaNetGlobal.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QVector>

#include <Online/Location.h>

class ILaneObject;
class ISection;

namespace TROVA_NET {

class NetObjectLookup;
class RoadSection;

// A square grid over a network's links and connectors, to find the roads
// near a point without looking at all of them. Cells are `width` metres
// wide, aligned on the point (0, 0): the cell of a point p is
// (floor(p.x / width), floor(p.y / width)). A road lies in every cell its
// outline (lanes included) touches.
//
// The cells around a point: one is its own cell; four the 2 x 2 block of
// its cell and the neighbours on the side of the cell's corner nearest to
// it; nine the 3 x 3 block around its cell.
//
// It keeps pointers to the model's roads: build it again after roads were
// made, moved or removed.
class TROVA_NET_EXPORT NetGrid
{
public:
    explicit NetGrid(NetObjectLookup &interfaces);

    // A width that is no number or not above 0 leaves the grid as it was.
    bool build(qreal width);
    bool isBuilt() const { return mWidth > 0; }
    qreal width() const { return mWidth; }

    // The roads in 1, 4 or 9 cells around the point (metres): the links in
    // id order, then the connectors in id order.
    QList<ISection *> sectionsAround(QPointF point, int cellCount) const;
    // Where the point lies nearest on each lane and lane connector of the
    // sections (those of the network when the grid was built), nearest
    // first. With referDistance above 0, only the places at most that far
    // from the point (metres).
    QList<Online::Location> locate(QPointF point, const QList<ISection *> &sections, qreal referDistance) const;
    // The same over the roads in 1, 4 or 9 cells around the point.
    QList<Online::Location> locateAround(QPointF point, int cellCount) const;

private:
    struct Cell
    {
        qint64 x = 0;
        qint64 y = 0;
    };
    // A lane or lane connector and its center line, worked out once.
    struct LaneLine
    {
        ILaneObject *laneObject = nullptr;
        QVector<QPointF> line;
    };
    Cell cellOf(QPointF point) const;
    static quint64 key(qint64 x, qint64 y);
    QVector<int> indexesAround(QPointF point, int cellCount) const;
    QList<Online::Location> locate(QPointF point, const QVector<int> &sections, qreal referDistance) const;

    NetObjectLookup &mInterfaces;
    qreal mWidth = 0;
    // The sections in each cell, by index into mSections.
    QHash<quint64, QVector<int>> mCells;
    QVector<ISection *> mSections;
    QHash<ISection *, int> mIndexes;
    // The lanes of each section.
    QVector<QVector<LaneLine>> mLanes;
};

} // namespace TROVA_NET
