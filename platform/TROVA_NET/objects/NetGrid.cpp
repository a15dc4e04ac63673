#include "NetGrid.h"

#include "NetObjectLookup.h"
#include "NetPlaces.h"
#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <IConnector.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILaneObject.h>
#include <ILink.h>
#include <ISection.h>

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TROVA_NET {
namespace {

// Cells further than this from the origin are not indexed: a road there
// lies nowhere in the grid.
constexpr qreal kLargestCell = 1e12;

} // namespace

NetGrid::NetGrid(NetObjectLookup &interfaces)
    : mInterfaces(interfaces)
{
}

// The two coordinates packed and then mixed one to one (splitmix64's
// finaliser): QHash's hash of a 64-bit key folds its halves together, which
// for packed coordinates gives a few hundred values for a city of cells.
quint64 NetGrid::key(qint64 x, qint64 y)
{
    quint64 k = (quint64(quint32(qint32(x))) << 32) | quint64(quint32(qint32(y)));
    k = (k ^ (k >> 30)) * 0xbf58476d1ce4e5b9ULL;
    k = (k ^ (k >> 27)) * 0x94d049bb133111ebULL;
    return k ^ (k >> 31);
}

NetGrid::Cell NetGrid::cellOf(QPointF point) const
{
    return {qint64(std::floor(point.x() / mWidth)), qint64(std::floor(point.y() / mWidth))};
}

bool NetGrid::build(qreal width)
{
    if (!std::isfinite(width) || width <= 0)
        return false;
    mWidth = width;
    mCells.clear();
    mSections.clear();
    mIndexes.clear();
    mLanes.clear();
    const RoadNet &net = mInterfaces.net();
    QVector<QPolygonF> outlines;
    for (RoadLink *link : net.links()) {
        mSections.append(mInterfaces.of(link));
        outlines.append(link->polygon());
        QVector<LaneLine> lanes;
        for (RoadLane *lane : link->lanes())
            lanes.append({mInterfaces.of(lane), lane->centerLine()});
        mLanes.append(lanes);
    }
    for (RoadConnector *connector : net.connectors()) {
        mSections.append(mInterfaces.of(connector));
        outlines.append(connector->polygon());
        QVector<LaneLine> lanes;
        for (RoadLaneConnector *laneConnector : connector->laneConnectors())
            lanes.append({mInterfaces.of(laneConnector), laneConnector->centerLine()});
        mLanes.append(lanes);
    }
    for (int index = 0; index < mSections.size(); ++index)
        mIndexes.insert(mSections.at(index), index);
    for (int index = 0; index < mSections.size(); ++index) {
        const QPolygonF &outline = outlines.at(index);
        const QRectF bounds = outline.boundingRect();
        if (outline.isEmpty() || !std::isfinite(bounds.left()) || !std::isfinite(bounds.right())
            || std::abs(bounds.left()) > kLargestCell || std::abs(bounds.right()) > kLargestCell
            || std::abs(bounds.top()) > kLargestCell || std::abs(bounds.bottom()) > kLargestCell)
            continue;
        // The cells beside the bounds too: an outline that ends on a cell's
        // edge touches that cell.
        const Cell first = cellOf(bounds.topLeft());
        const Cell last = cellOf(bounds.bottomRight());
        for (qint64 x = first.x - 1; x <= last.x + 1; ++x) {
            for (qint64 y = first.y - 1; y <= last.y + 1; ++y) {
                const QRectF cell(x * mWidth, y * mWidth, mWidth, mWidth);
                if (outline.intersects(QPolygonF(cell)))
                    mCells[key(x, y)].append(index);
            }
        }
    }
    return true;
}

QVector<int> NetGrid::indexesAround(QPointF point, int cellCount) const
{
    if (!isBuilt() || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return {};
    const Cell cell = cellOf(point);
    // A cell holds its sections in index order, each once.
    if (cellCount == 1)
        return mCells.value(key(cell.x, cell.y));
    qint64 firstX = cell.x, firstY = cell.y, lastX = cell.x, lastY = cell.y;
    if (cellCount == 4) {
        const QPointF inCell = point / mWidth - QPointF(cell.x, cell.y);
        (inCell.x() < 0.5 ? firstX : lastX) += inCell.x() < 0.5 ? -1 : 1;
        (inCell.y() < 0.5 ? firstY : lastY) += inCell.y() < 0.5 ? -1 : 1;
    } else if (cellCount == 9) {
        --firstX, --firstY, ++lastX, ++lastY;
    }
    QVector<int> found;
    for (qint64 x = firstX; x <= lastX; ++x)
        for (qint64 y = firstY; y <= lastY; ++y)
            found += mCells.value(key(x, y));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

QList<ISection *> NetGrid::sectionsAround(QPointF point, int cellCount) const
{
    QList<ISection *> sections;
    for (int index : indexesAround(point, cellCount))
        sections.append(mSections.at(index));
    return sections;
}

QList<Online::Location> NetGrid::locate(QPointF point, const QList<ISection *> &sections, qreal referDistance) const
{
    QVector<int> indexes;
    for (ISection *section : sections) {
        const auto index = mIndexes.constFind(section);
        if (index != mIndexes.constEnd())
            indexes.append(index.value());
    }
    return locate(point, indexes, referDistance);
}

QList<Online::Location> NetGrid::locateAround(QPointF point, int cellCount) const
{
    return locate(point, indexesAround(point, cellCount), 0);
}

QList<Online::Location> NetGrid::locate(QPointF point, const QVector<int> &sections, qreal referDistance) const
{
    QList<Online::Location> places;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return places;
    // Sorted where they lie side by side, and only then made into the list's
    // records: a list of records allocates each one, and a point meets few
    // lanes, so keeping them in order as they come is cheapest.
    struct Place
    {
        const LaneLine *lane;
        QPointF nearest;
        qreal distance;
        qreal along;
        int segment;
    };
    std::vector<Place> found;
    found.reserve(size_t(sections.size()) * 2);
    for (int section : sections) {
        for (const LaneLine &lane : mLanes.at(section)) {
            if (lane.line.size() < 2)
                continue;
            Place place{&lane, {}, 0, RoadGeometry::distanceAlong(lane.line, point), 0};
            if (!RoadGeometry::locate(lane.line, place.along, &place.nearest, &place.segment)) {
                // Rounding put a point beyond the line's end a hair past it.
                place.along = RoadGeometry::length(lane.line);
                place.nearest = lane.line.last();
                place.segment = int(lane.line.size()) - 2;
            }
            place.distance = QLineF(point, place.nearest).length();
            if (referDistance > 0 && place.distance > referDistance)
                continue;
            auto at = found.end();
            while (at != found.begin() && (at - 1)->distance > place.distance)
                --at;
            found.insert(at, place);
        }
    }
    places.reserve(int(found.size()));
    for (const Place &place : found)
        places.append(Online::Location(place.lane->laneObject, place.nearest, place.distance, place.along,
                                       place.segment, angleOfSegment(place.lane->line, place.segment)));
    return places;
}

} // namespace TROVA_NET
