/*
 * Finds ways on foot between waypoints, over the walkable areas and round the obstacles. The
 * constructor takes the outlines and marks the cells of a grid open or closed, once. walk() then
 * goes straight where the line is clear; elsewhere it picks open cells near both ends, lets
 * search() join them and has leg() straighten the result. Later edits do not reach the grid, and
 * madeOver() tells whether the outlines are still the ones it was built from.
 */
#include "HostPedestrianWalks.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <queue>

using namespace TROVA_NET;
using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::put;

namespace {

// The grid's finest cells, and how many it may have at most: a large
// pedestrian network gets coarser cells, not a slower search.
constexpr double FinestCell = 0.5;
constexpr double MaxCells = 250000;
// How far around a point's own cell a walkable cell is looked for.
constexpr int NearbyCells = 4;
// Ways keep this far from obstacles (but at their own ends), so that walkers
// pass them rather than slide along them.
constexpr double ObstacleClearance = 0.6;

bool inside(const QVector<QPolygonF> &polygons, QPointF point)
{
    // The bounding rectangle is tried first because it is cheaper than testing against every edge.
    // An empty list gives false.
    return std::any_of(polygons.cbegin(), polygons.cend(), [point](const QPolygonF &polygon) {
        return polygon.boundingRect().contains(point) && polygon.containsPoint(point, Qt::OddEvenFill);
    });
}

} // namespace

HostPedestrianWalks::HostPedestrianWalks(const RoadPedestrianNet &pedestrians)
{
    outlines(pedestrians, &mWalkable, &mObstacles);
    // Without a walkable area no grid is built; walk() then stops at its waypoint check, before it
    // would need one.
    if (mWalkable.isEmpty())
        return;
    // A null rectangle adds nothing to a union, so the bounds are not stretched to the scene's
    // origin.
    QRectF bounds;
    for (const QPolygonF &outline : qAsConst(mWalkable))
        bounds |= outline.boundingRect();
    // Bounds of 1000 by 1000 m would take 4 million cells of 0.5 m; sqrt(1000000 / 250000) makes
    // the cells 2 m, a grid of 500 by 500. For 100 by 50 m the root is about 0.14, so 0.5 m stays.
    mCellSize = std::max(FinestCell, std::sqrt(bounds.width() * bounds.height() / MaxCells));
    mOrigin = bounds.topLeft();
    // At least one column and one row, as cell numbers are divided by mColumns.
    mColumns = std::max(1, int(std::ceil(bounds.width() / mCellSize)));
    mRows = std::max(1, int(std::ceil(bounds.height() / mCellSize)));
    mOpen.assign(size_t(mColumns) * size_t(mRows), 0);
    for (int cell = 0; cell < int(mOpen.size()); ++cell) {
        const QPointF c = centre(cell);
        // The centre decides for the whole cell, clearance included, so search() needs no geometry
        // of its own.
        mOpen[size_t(cell)] = walkable(c) && !nearObstacle(c);
    }
}

// Both lists keep the order of the regions, which madeOver() counts on. Fewer than three points
// enclose nothing and are skipped.
void HostPedestrianWalks::outlines(const RoadPedestrianNet &pedestrians, QVector<QPolygonF> *walkable,
                                   QVector<QPolygonF> *obstacles)
{
    for (const RoadPedestrianRegion &region : pedestrians.regions()) {
        const QPolygonF outline = RoadPedestrianNet::outline(region);
        if (outline.size() >= 3)
            (region.obstacle ? obstacles : walkable)->append(outline);
    }
}

// A region that became an obstacle, or stopped being one, changes lists and so counts as a
// difference, even with the same outline.
bool HostPedestrianWalks::madeOver(const RoadPedestrianNet &pedestrians) const
{
    QVector<QPolygonF> walkable;
    QVector<QPolygonF> obstacles;
    outlines(pedestrians, &walkable, &obstacles);
    return walkable == mWalkable && obstacles == mObstacles;
}

// Lists the areas for the protocol. Obstacles are left out; points are in the outline's order.
QVariantList HostPedestrianWalks::areaItems(const RoadPedestrianNet &pedestrians)
{
    QVariantList items;
    for (const RoadPedestrianRegion &region : pedestrians.regions()) {
        if (region.obstacle)
            continue;
        QVariantList points;
        for (const QPointF &point : RoadPedestrianNet::outline(region)) {
            QVariantMap item;
            put(item, RoutePoint::X, point.x());
            put(item, RoutePoint::Y, point.y());
            points << item;
        }
        QVariantMap item;
        put(item, PedestrianAreaItem::Id, region.id);
        put(item, PedestrianAreaItem::Name, region.name);
        put(item, PedestrianAreaItem::Kind, RoadPedestrianNet::kindName(region.kind));
        put(item, PedestrianAreaItem::Points, points);
        items << item;
    }
    return items;
}

// An empty answer means success, with `way` running from the first waypoint to the last. Otherwise
// the answer is the message to show, counting waypoints from one, and `way` is empty.
QString HostPedestrianWalks::walk(const QVector<QPointF> &waypoints, QVector<QPointF> *way) const
{
    way->clear();
    if (waypoints.isEmpty())
        return QStringLiteral("没有要规划的路径点。");
    for (int i = 0; i < waypoints.size(); ++i) {
        if (!walkable(waypoints.at(i)))
            return QStringLiteral("第 %1 个路径点不在可通行的行人面域内。").arg(i + 1);
    }
    way->append(waypoints.first());
    for (int i = 1; i < waypoints.size(); ++i) {
        const QPointF from = waypoints.at(i - 1);
        const QPointF to = waypoints.at(i);
        if (clearLine(from, to)) {
            way->append(to);
            continue;
        }
        const int start = nearestOpenCell(from);
        const int end = nearestOpenCell(to);
        // search() indexes its arrays by both cells, so it must not be called with the -1 of a
        // failed lookup.
        const std::vector<int> cells = start < 0 || end < 0 ? std::vector<int>() : search(start, end);
        if (cells.empty()) {
            way->clear();
            return QStringLiteral("第 %1 个路径点与第 %2 个路径点之间没有相连的行人面域。").arg(i).arg(i + 1);
        }
        // Adds the corners and `to`, but not `from`, which already ends `way`.
        leg(from, to, cells, way);
    }
    return {};
}

// Where an obstacle overlaps a walkable area, the obstacle wins.
bool HostPedestrianWalks::walkable(QPointF point) const
{
    return std::isfinite(point.x()) && std::isfinite(point.y()) && inside(mWalkable, point)
           && !inside(mObstacles, point);
}

bool HostPedestrianWalks::nearObstacle(QPointF point) const
{
    if (inside(mObstacles, point))
        return true;
    // Distance is sampled: eight points on a circle of ObstacleClearance, 45 degrees apart.
    for (int k = 0; k < 8; ++k) {
        const double angle = k * M_PI / 4;
        if (inside(mObstacles, point + ObstacleClearance * QPointF(std::cos(angle), std::sin(angle))))
            return true;
    }
    return false;
}

int HostPedestrianWalks::cellAt(QPointF point) const
{
    const double column = std::floor((point.x() - mOrigin.x()) / mCellSize);
    const double row = std::floor((point.y() - mOrigin.y()) / mCellSize);
    // Written as a negation so that NaN fails too, and tested before the cast to int. A point on
    // the far edge is also outside: 10 m in cells of 0.5 m gives column 20 of 0 to 19.
    if (!(column >= 0 && column < mColumns && row >= 0 && row < mRows))
        return -1;
    return int(row) * mColumns + int(column);
}

QPointF HostPedestrianWalks::centre(int cell) const
{
    // With 20 columns, cell 45 is column 5 of row 2; at 0.5 m its centre lies (2.75, 1.25) from
    // the origin.
    return mOrigin + QPointF((cell % mColumns + 0.5) * mCellSize, (cell / mColumns + 0.5) * mCellSize);
}

// A walkable point can lie in a closed cell, for instance close to an obstacle, so the cells
// around it are tried as well.
int HostPedestrianWalks::nearestOpenCell(QPointF point) const
{
    const int own = cellAt(point);
    if (own >= 0 && mOpen[size_t(own)])
        return own;
    // Expects a walkable point, as walk() ensures: it is finite and within the bounds, so the
    // casts hold.
    const int column = int(std::floor((point.x() - mOrigin.x()) / mCellSize));
    const int row = int(std::floor((point.y() - mOrigin.y()) / mCellSize));
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int r = std::max(0, row - NearbyCells); r <= std::min(mRows - 1, row + NearbyCells); ++r) {
        for (int c = std::max(0, column - NearbyCells); c <= std::min(mColumns - 1, column + NearbyCells); ++c) {
            const int cell = r * mColumns + c;
            const double distance = QLineF(point, centre(cell)).length();
            // The line must be clear, or the nearest centre could be one on the other side of an
            // obstacle.
            if (mOpen[size_t(cell)] && distance < bestDistance && clearLine(point, centre(cell))) {
                best = cell;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Tests points at most half a cell apart, both ends included: 3 m with cells of 0.5 m makes 12
// steps and 13 points.
bool HostPedestrianWalks::clearLine(QPointF from, QPointF to) const
{
    const double length = QLineF(from, to).length();
    const int steps = std::max(1, int(std::ceil(length / (mCellSize / 2))));
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = from + (to - from) * (double(i) / steps);
        // Within the clearance of either end a point need only be walkable; otherwise a waypoint
        // beside an obstacle could never be left or reached.
        const bool nearEnd = std::min(QLineF(p, from).length(), QLineF(p, to).length()) <= ObstacleClearance;
        if (!walkable(p) || (!nearEnd && nearObstacle(p)))
            return false;
    }
    return true;
}

// A* over the open cells, eight ways round; a diagonal step only where both
// cells beside it are open, so that no way squeezes between two corners.
std::vector<int> HostPedestrianWalks::search(int from, int to) const
{
    const size_t count = mOpen.size();
    std::vector<double> cost(count, std::numeric_limits<double>::infinity());
    std::vector<int> previous(count, -1);
    std::vector<quint8> done(count, 0);
    const int goalColumn = to % mColumns;
    const int goalRow = to / mColumns;
    // The shortest way on an empty grid, counted in cells: 5 across and 2 down cost 5 + 0.414 * 2,
    // about 5.83. It never exceeds the true cost, so the first time the goal is taken out its way
    // is the shortest.
    const auto estimate = [&](int cell) {
        const int dx = std::abs(cell % mColumns - goalColumn);
        const int dy = std::abs(cell / mColumns - goalRow);
        return std::max(dx, dy) + (M_SQRT2 - 1) * std::min(dx, dy);
    };
    using Entry = std::pair<double, int>;
    // std::greater puts the smallest estimated total on top.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[size_t(from)] = 0;
    open.push({estimate(from), from});
    while (!open.empty()) {
        const int cell = open.top().second;
        open.pop();
        // A cell is pushed again whenever a cheaper way to it turns up; the older entries come out
        // later and are dropped here.
        if (done[size_t(cell)])
            continue;
        done[size_t(cell)] = 1;
        if (cell == to)
            break;
        const int column = cell % mColumns;
        const int row = cell / mColumns;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx;
                const int r = row + dy;
                if ((dx == 0 && dy == 0) || c < 0 || c >= mColumns || r < 0 || r >= mRows)
                    continue;
                const int next = r * mColumns + c;
                if (!mOpen[size_t(next)] || done[size_t(next)])
                    continue;
                if (dx != 0 && dy != 0 && (!mOpen[size_t(row * mColumns + c)] || !mOpen[size_t(r * mColumns + column)]))
                    continue;
                const double reached = cost[size_t(cell)] + (dx != 0 && dy != 0 ? M_SQRT2 : 1);
                if (reached < cost[size_t(next)]) {
                    cost[size_t(next)] = reached;
                    previous[size_t(next)] = cell;
                    open.push({reached + estimate(next), next});
                }
            }
        }
    }
    // The queue ran dry before the goal: the two cells are not connected.
    if (!done[size_t(to)])
        return {};
    std::vector<int> cells;
    // Followed back from the goal; the start still has -1, which ends the loop.
    for (int cell = to; cell >= 0; cell = previous[size_t(cell)])
        cells.push_back(cell);
    std::reverse(cells.begin(), cells.end());
    return cells;
}

// The cells' way from `from` to `to`, straightened: from each corner kept,
// on to the farthest point of the way still in a clear line.
void HostPedestrianWalks::leg(QPointF from, QPointF to, const std::vector<int> &cells, QVector<QPointF> *way) const
{
    QVector<QPointF> points{from};
    for (int cell : cells)
        points << centre(cell);
    points << to;
    int corner = 0;
    while (corner < points.size() - 1) {
        // Starts at the next point, so every round moves on and the loop ends with `to` appended.
        // If point 0 sees 1 to 3 but not 4, point 3 is kept and the search goes on from there.
        int reach = corner + 1;
        while (reach + 1 < points.size() && clearLine(points.at(corner), points.at(reach + 1)))
            ++reach;
        way->append(points.at(reach));
        corner = reach;
    }
}
