#pragma once

#include "SimulationNetwork.h"

#include <QRectF>

#include <vector>

namespace TROVA_MODEL {

// Where the network's paths lie: the bounds of each path's center line,
// widened by its width, filed in a grid of square cells, so that finding
// the paths near a place costs what is near it, not the whole network.
class PathIndex
{
public:
    explicit PathIndex(const SimulationNetwork &network);

    const QRectF &bounds(int path) const { return mBounds[size_t(path)]; }
    // The paths whose bounds meet `area`, in index order, into `paths`
    // (emptied first).
    void pathsMeeting(const QRectF &area, std::vector<int> &paths) const;

private:
    // The range of cells a rectangle covers, clamped to the grid.
    void cellRange(const QRectF &area, int *left, int *top, int *right, int *bottom) const;

    std::vector<QRectF> mBounds;
    QPointF mOrigin;
    double mCellSize = 1;
    int mColumns = 0;
    int mRows = 0;
    // Per cell, row by row: its paths, as a range into mCellPaths.
    std::vector<int> mCellStart;
    std::vector<int> mCellPaths;
};

} // namespace TROVA_MODEL
