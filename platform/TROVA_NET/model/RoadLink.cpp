/*
 * Holds the part of a link that follows from its center line, its heights and its total width: the
 * edges and the outline lie half the width to either side. A flat link stores no heights at all,
 * which the height methods here rely on.
 */
#include "RoadLink.h"

#include "RoadGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TROVA_NET {

QVector<qreal> RoadLink::heights() const
{
    return isFlat() ? QVector<qreal>(mCenterLine.size(), 0) : mHeights;
}

bool RoadLink::setHeights(const QVector<qreal> &metres)
{
    if (metres.size() != mCenterLine.size())
        return false;
    for (qreal height : metres)
        if (!std::isfinite(height))
            return false;
    const bool flat = std::all_of(metres.begin(), metres.end(), [](qreal height) { return height == 0; });
    // Heights of 0, 0, 0 are stored as an empty list, so a link set to zeros and one never given
    // heights are the same.
    mHeights = flat ? QVector<qreal>() : metres;
    return true;
}

qreal RoadLink::meanHeight() const
{
    if (isFlat())
        return 0;
    // Each point counts alike, however far apart they lie. The list has entries here, since an
    // empty one means flat.
    return std::accumulate(mHeights.begin(), mHeights.end(), qreal(0)) / mHeights.size();
}

qreal RoadLink::length() const
{
    return RoadGeometry::length(mCenterLine);
}

QVector<QPointF> RoadLink::leftEdge() const
{
    const qreal half = width() / 2;
    return RoadGeometry::offset(mCenterLine, -half, -half);
}

QVector<QPointF> RoadLink::rightEdge() const
{
    const qreal half = width() / 2;
    return RoadGeometry::offset(mCenterLine, half, half);
}

QPolygonF RoadLink::polygon() const
{
    const qreal w = width();
    return RoadGeometry::band(mCenterLine, w, w);
}

QRectF RoadLink::outlineBounds() const
{
    const qreal w = width();
    return RoadGeometry::bandBounds(mCenterLine, w, w);
}

} // namespace TROVA_NET
