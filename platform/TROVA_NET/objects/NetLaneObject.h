#pragma once

#include "CenterLineQueries.h"
#include "NetObject.h"
#include "RoadGeometry.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace TROVA_NET {

// What a lane and a lane connector answer alike as lane objects of the host
// API (Interface is ILane or ILaneConnector): 3D points, positions along
// their center line, virtual lanes and their line colour.
template <typename Interface, typename Model>
class NetLaneObject : public NetObject<Interface, Model>
{
public:
    using NetObject<Interface, Model>::NetObject;

    void setLineColor(QString color) override { this->mModel.setLineColor(color); }

    QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit) override
    {
        return InterfaceUnits::points3D(this->mModel.centerLine(), this->mModel.heights(), unit);
    }
    QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure unit) override
    {
        return InterfaceUnits::points3D(this->mModel.leftEdge(), this->mModel.leftHeights(), unit);
    }
    QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure unit) override
    {
        return InterfaceUnits::points3D(this->mModel.rightEdge(), this->mModel.rightHeights(), unit);
    }
    QList<QVector3D> leftBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit) override
    {
        return edgePart(this->mModel.leftEdge(), this->mModel.leftHeights(), fromPoint, toPoint, unit);
    }
    QList<QVector3D> rightBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit) override
    {
        return edgePart(this->mModel.rightEdge(), this->mModel.rightHeights(), fromPoint, toPoint, unit);
    }

    qreal distToStartPoint(QPointF p, UnitOfMeasure unit) override
    {
        return CenterLineQueries::distToStartPoint(this->mModel.centerLine(), p, unit);
    }
    qreal distToStartPointWithSegmIndex(QPointF p, int segmIndex, bool bOnCentLine, UnitOfMeasure unit) override
    {
        const qreal along = RoadGeometry::distanceAlongSegment(this->mModel.centerLine(), InterfaceUnits::metres(p, unit),
                                                               segmIndex, bOnCentLine);
        return InterfaceUnits::length(along, unit);
    }
    bool getPointAndIndexByDist(qreal dist, QPointF &outPoint, int &outIndex, UnitOfMeasure unit) override
    {
        return CenterLineQueries::pointAndIndexByDist(this->mModel.centerLine(), dist, outPoint, outIndex, unit);
    }
    bool getPointByDist(qreal dist, QPointF &outPoint, UnitOfMeasure unit) override
    {
        int segment = 0;
        return CenterLineQueries::pointAndIndexByDist(this->mModel.centerLine(), dist, outPoint, segment, unit);
    }

    // The object's width is split into virtual lanes of about a metre each
    // (at least one), numbered from the right like lanes. The line runs from
    // the middle of virtual lane virtualLaneNumber where the object starts to
    // the middle of toVirtualNumber where it ends (the same one on a lane),
    // from the center line's break point randIndex on. The numbers it used
    // and the line's length in metres are written back.
    QList<QPointF> virtualCenterBreakPoints(int virtualLaneNumber, long &randIndex, qreal &length,
                                            int &toVirtualNumber) override
    {
        const QVector<QPointF> center = this->mModel.centerLine();
        if (center.size() < 2)
            return {};
        randIndex = std::clamp<long>(randIndex, 0, long(center.size()) - 2);
        virtualLaneNumber = std::clamp(virtualLaneNumber, 0, virtualLaneCount(this->mModel.startWidth()) - 1);
        toVirtualNumber = keepsVirtualLane()
                              ? virtualLaneNumber
                              : std::clamp(toVirtualNumber, 0, virtualLaneCount(this->mModel.endWidth()) - 1);
        const QVector<QPointF> line =
            RoadGeometry::offset(center.mid(int(randIndex)), virtualLaneOffset(this->mModel.startWidth(), virtualLaneNumber),
                                 virtualLaneOffset(this->mModel.endWidth(), toVirtualNumber));
        length = RoadGeometry::length(line);
        return InterfaceUnits::points(line, Metric);
    }

protected:
    // Whether a virtual lane ends where it starts (along a lane), rather
    // than in the one asked for (across a lane connector).
    virtual bool keepsVirtualLane() const { return false; }

private:
    static int virtualLaneCount(qreal width) { return std::max(1, int(std::floor(width))); }

    // How far to the right of the center line the middle of a virtual lane lies.
    static qreal virtualLaneOffset(qreal width, int number)
    {
        const int count = virtualLaneCount(width);
        return width / 2 - (number + 0.5) * width / count;
    }

    // The part of the edge between the points nearest to the two, with the
    // heights of the edge's points carried along it: its ends take the
    // height between those of their segment's points, the edge's points
    // within it their own.
    static QList<QVector3D> edgePart(const QVector<QPointF> &edge, const QVector<qreal> &heights,
                                     QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit)
    {
        const qreal from = RoadGeometry::distanceAlong(edge, InterfaceUnits::metres(fromPoint, unit));
        const qreal to = RoadGeometry::distanceAlong(edge, InterfaceUnits::metres(toPoint, unit));
        const QVector<QPointF> part = RoadGeometry::stretch(edge, from, to);
        if (part.isEmpty() || heights.size() != edge.size())
            return InterfaceUnits::points3D(part, unit);
        const qreal total = RoadGeometry::length(edge);
        const qreal start = std::clamp(std::min(from, to), 0.0, total);
        const qreal end = std::clamp(std::max(from, to), 0.0, total);
        // The edge's points within the part, as RoadGeometry::stretch takes them.
        QVector<qreal> partHeights{heightAt(edge, heights, start)};
        qreal travelled = 0;
        for (int i = 1; i < edge.size(); ++i) {
            travelled += QLineF(edge[i - 1], edge[i]).length();
            if (travelled > start && travelled < end)
                partHeights.append(heights[i]);
        }
        partHeights.append(heightAt(edge, heights, end));
        return InterfaceUnits::points3D(part, partHeights, unit);
    }

    // The height at a distance along the line, between those of its points.
    static qreal heightAt(const QVector<QPointF> &line, const QVector<qreal> &heights, qreal distance)
    {
        QPointF point;
        int segment = 0;
        if (!RoadGeometry::locate(line, distance, &point, &segment))
            return heights.last();
        const qreal length = QLineF(line[segment], line[segment + 1]).length();
        const qreal along = QLineF(line[segment], point).length();
        return length > 0 ? heights[segment] + (heights[segment + 1] - heights[segment]) * along / length
                          : heights[segment];
    }
};

} // namespace TROVA_NET
