/*
 * Files each path's widened bounding box under the grid cells it touches, once at construction,
 * and answers area queries from those lists. Filing and lookup turn a rectangle into cells through
 * the same clamped conversion, so a box and an area that overlap share at least one cell. A query
 * gathers candidates from its cells, tests the real bounds of each, then sorts them and drops
 * repeats.
 */
#include "PathIndex.h"

#include <algorithm>
#include <cmath>

namespace TROVA_MODEL {
namespace {

// A cell is no smaller than this (metres), and the grid has no more cells
// than this many per path.
constexpr double MinCellSize = 25;
constexpr double CellsPerPath = 4;

} // namespace

PathIndex::PathIndex(const SimulationNetwork &network)
{
    mBounds.reserve(network.paths.size());
    QRectF all;
    for (const SimulationNetwork::Path &p : network.paths) {
        QRectF bounds(network.points[size_t(p.pointBegin)], QSizeF());
        // The union ignores a null rectangle, so a point of zero size would be lost; the tiny
        // extent makes it count.
        for (int i = p.pointBegin; i < p.pointEnd; ++i)
            bounds |= QRectF(network.points[size_t(i)], QSizeF(1e-9, 1e-9));
        const double margin = p.width;
        mBounds.push_back(bounds.adjusted(-margin, -margin, margin, margin));
        all |= mBounds.back();
    }
    if (mBounds.empty())
        return;
    mOrigin = all.topLeft();
    const double area = std::max(all.width() * all.height(), 1.0);
    // Cells grow with the area to keep their number near CellsPerPath for each path: 100 paths
    // over 4,000,000 square metres give sqrt(4000000 / 400) = 100 m.
    mCellSize = std::max(MinCellSize, std::sqrt(area / (CellsPerPath * double(mBounds.size()))));
    mColumns = int(all.width() / mCellSize) + 1;
    mRows = int(all.height() / mCellSize) + 1;
    // A counting sort of the paths into the cells they cover.
    mCellStart.assign(size_t(mColumns) * size_t(mRows) + 1, 0);
    const auto forCells = [this](const QRectF &bounds, auto visit) {
        int left = 0, top = 0, right = 0, bottom = 0;
        cellRange(bounds, &left, &top, &right, &bottom);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column)
                visit(size_t(row) * size_t(mColumns) + size_t(column));
        }
    };
    // Counts go one place further on, so that the running sum leaves each cell's start at its own
    // place: counts 2, 0, 3 become 0, 2, 2, 5.
    for (const QRectF &bounds : mBounds)
        forCells(bounds, [this](size_t cell) { ++mCellStart[cell + 1]; });
    for (size_t cell = 1; cell < mCellStart.size(); ++cell)
        mCellStart[cell] += mCellStart[cell - 1];
    mCellPaths.resize(size_t(mCellStart.back()));
    // The write positions move on as paths are filed; they are a copy, so the starts stay intact.
    std::vector<int> filled(mCellStart.begin(), mCellStart.end() - 1);
    for (size_t path = 0; path < mBounds.size(); ++path)
        forCells(mBounds[path], [&](size_t cell) { mCellPaths[size_t(filled[cell]++)] = int(path); });
}

void PathIndex::cellRange(const QRectF &area, int *left, int *top, int *right, int *bottom) const
{
    const auto cell = [this](double at, int cells) {
        // Clamped before the cast, so that a place far outside the grid lands in an edge cell
        // instead of overflowing the int.
        return int(std::clamp(std::floor(at / mCellSize), 0.0, double(cells - 1)));
    };
    *left = cell(area.left() - mOrigin.x(), mColumns);
    *right = cell(area.right() - mOrigin.x(), mColumns);
    *top = cell(area.top() - mOrigin.y(), mRows);
    *bottom = cell(area.bottom() - mOrigin.y(), mRows);
}

void PathIndex::pathsMeeting(const QRectF &area, std::vector<int> &paths) const
{
    paths.clear();
    if (!std::isfinite(area.left() + area.top() + area.width() + area.height())) {
        // No cell holds it: each path's bounds decide.
        for (size_t path = 0; path < mBounds.size(); ++path) {
            if (mBounds[path].intersects(area))
                paths.push_back(int(path));
        }
        return;
    }
    if (mBounds.empty())
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    cellRange(area, &left, &top, &right, &bottom);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const size_t cell = size_t(row) * size_t(mColumns) + size_t(column);
            for (int i = mCellStart[cell]; i < mCellStart[cell + 1]; ++i) {
                if (mBounds[size_t(mCellPaths[size_t(i)])].intersects(area))
                    paths.push_back(mCellPaths[size_t(i)]);
            }
        }
    }
    // A path over several cells is met once.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

} // namespace TROVA_MODEL
