#pragma once

#include "TROVA_WIN.h"

#include <RoadPedestrianNet.h>
#include <RoadPedestrianRecords.h>

#include <IPedestrianCrossWalkRegion.h>
#include <IPedestrianEllipseRegion.h>
#include <IPedestrianFanShapeRegion.h>
#include <IPedestrianPolygonRegion.h>
#include <IPedestrianRectRegion.h>
#include <IPedestrianSideWalkRegion.h>
#include <IPedestrianStairRegion.h>
#include <IPedestrianTriangleRegion.h>

#include <QBrush>
#include <QGraphicsItem>
#include <QPen>

#include <cmath>
#include <functional>

class HostCrosswalkLamp;
class HostRegionSizeDot;

// The host's pedestrian regions: one class for each kind, each a graphics
// item that the host's view draws and the kind's interface. The scene's
// unit is the metre, so Pixel and Metric give the same values.

// A region's record. What a script changes through the item goes to the
// network through the sink, which applies the edit to the network's record
// (false when the network refuses it, and nothing changes); the redraw that
// follows brings the item up to the network's record (takeRecord). An item
// without a sink changes only itself.
class TROVA_WIN_EXPORT HostRegionRecord
{
public:
    using Edit = std::function<void(TROVA_NET::RoadPedestrianRegion &)>;
    using Sink = std::function<bool(qint64 regionId, const Edit &edit)>;

    virtual ~HostRegionRecord();

    void setSink(Sink sink) { mSink = std::move(sink); }
    const TROVA_NET::RoadPedestrianRegion &record() const { return mRecord; }
    // Lays the item out again when the record differs from its own.
    void takeRecord(const TROVA_NET::RoadPedestrianRegion &record);

protected:
    explicit HostRegionRecord(const TROVA_NET::RoadPedestrianRegion &record);
    void change(const Edit &edit);
    // Shapes and paints the item after its record.
    virtual void reshape() = 0;

    TROVA_NET::RoadPedestrianRegion mRecord;

private:
    Sink mSink;
};

// What every region and stair has, read from the record.
template<typename Item>
class HostPathRegionBase : public Item, public HostRegionRecord
{
public:
    explicit HostPathRegionBase(const TROVA_NET::RoadPedestrianRegion &record, int gType);

    long getId() override { return long(mRecord.id); }
    QString getName() override { return mRecord.name; }
    void setName(const QString &name) override
    {
        change([&name](TROVA_NET::RoadPedestrianRegion &r) { r.name = name; });
    }
    QColor getRegionColor() override { return mRecord.color; }
    void setRegionColor(const QColor &color) override;
    QPointF getPosition(UnitOfMeasure unit = UnitOfMeasure::Default) override;
    // Moves the record's points.
    void setPosition(const QPointF &scenePos, UnitOfMeasure unit = UnitOfMeasure::Default) override;
    int getGType() override { return mGType; }
    bool isEvaluationRegion() override { return mRecord.evaluation; }
    void setEvaluationRegion(bool b) override
    {
        change([b](TROVA_NET::RoadPedestrianRegion &r) { r.evaluation = b; });
    }

protected:
    void paintColour();
    // The record's outline, in the item's coordinates.
    QPolygonF outline() const;

private:
    int mGType;
};

template<typename Item>
class HostRegion : public HostPathRegionBase<Item>
{
public:
    using HostPathRegionBase<Item>::HostPathRegionBase;

    qreal getExpectSpeedFactor() override { return this->mRecord.speedFactor; }
    void setExpectSpeedFactor(qreal val) override;
    qreal getElevation() override { return this->mRecord.elevation; }
    void setElevation(qreal elevation) override
    {
        if (std::isfinite(elevation))
            this->change([elevation](TROVA_NET::RoadPedestrianRegion &r) { r.elevation = elevation; });
    }
    QPolygonF getPolygon(bool sceneCoords = false) override;
    long getLayerId() override { return long(this->mRecord.layerId); }
    void setLayerId(long id) override
    {
        this->change([id](TROVA_NET::RoadPedestrianRegion &r) { r.layerId = id; });
    }
};

// The areas that can be obstacles and passenger areas.
template<typename Item>
class HostArea : public HostRegion<Item>
{
public:
    using HostRegion<Item>::HostRegion;

    bool isObstacle() override { return this->mRecord.obstacle; }
    void setObstacle(bool b) override;
    bool isBoardingArea() override { return this->mRecord.boarding; }
    void setIsBoardingArea(bool b) override
    {
        this->change([b](TROVA_NET::RoadPedestrianRegion &r) { r.boarding = b; });
    }
    bool isAlightingArea() override { return this->mRecord.alighting; }
    void setIsAlightingArea(bool b) override
    {
        this->change([b](TROVA_NET::RoadPedestrianRegion &r) { r.alighting = b; });
    }
};

template<typename Item>
HostPathRegionBase<Item>::HostPathRegionBase(const TROVA_NET::RoadPedestrianRegion &record, int gType)
    : HostRegionRecord(record)
    , mGType(gType)
{
    this->setPen(Qt::NoPen);
    paintColour();
}

template<typename Item>
void HostPathRegionBase<Item>::setRegionColor(const QColor &color)
{
    if (color.isValid())
        change([&color](TROVA_NET::RoadPedestrianRegion &r) { r.color = color; });
}

// Obstacles shaded, crosswalks faint under their stripes.
template<typename Item>
void HostPathRegionBase<Item>::paintColour()
{
    QColor fill = mRecord.color;
    fill.setAlpha(mRecord.obstacle ? 200 : mRecord.kind == TROVA_NET::RoadPedestrianRegionKind::Crosswalk ? 40 : 70);
    this->setBrush(fill);
}

template<typename Item>
QPolygonF HostPathRegionBase<Item>::outline() const
{
    return TROVA_NET::RoadPedestrianNet::outline(mRecord);
}

// The middle of the rectangle around the outline, in the scene.
template<typename Item>
QPointF HostPathRegionBase<Item>::getPosition(UnitOfMeasure)
{
    return this->mapToScene(outline().boundingRect().center());
}

template<typename Item>
void HostPathRegionBase<Item>::setPosition(const QPointF &scenePos, UnitOfMeasure)
{
    if (!std::isfinite(scenePos.x()) || !std::isfinite(scenePos.y()))
        return;
    const QPointF by = this->mapFromScene(scenePos) - this->mapFromScene(getPosition());
    change([by](TROVA_NET::RoadPedestrianRegion &r) {
        for (QPointF &point : r.points)
            point += by;
    });
}

template<typename Item>
void HostRegion<Item>::setExpectSpeedFactor(qreal val)
{
    if (val > 0 && std::isfinite(val))
        this->change([val](TROVA_NET::RoadPedestrianRegion &r) { r.speedFactor = val; });
}

// Around its position unless in the scene's coordinates.
template<typename Item>
QPolygonF HostRegion<Item>::getPolygon(bool sceneCoords)
{
    const QPolygonF outline = this->mapToScene(this->outline());
    return sceneCoords ? outline : outline.translated(-this->getPosition());
}

template<typename Item>
void HostArea<Item>::setObstacle(bool b)
{
    this->change([b](TROVA_NET::RoadPedestrianRegion &r) { r.obstacle = b; });
}

class TROVA_WIN_EXPORT HostPedestrianEllipseRegion final : public HostArea<IPedestrianEllipseRegion>
{
public:
    explicit HostPedestrianEllipseRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianEllipseRegion() override;

private:
    void reshape() override;
};

class TROVA_WIN_EXPORT HostPedestrianRectRegion final : public HostArea<IPedestrianRectRegion>
{
public:
    explicit HostPedestrianRectRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianRectRegion() override;

private:
    void reshape() override;
};

class TROVA_WIN_EXPORT HostPedestrianPolygonRegion final : public HostArea<IPedestrianPolygonRegion>
{
public:
    explicit HostPedestrianPolygonRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianPolygonRegion() override;

private:
    void reshape() override;
};

class TROVA_WIN_EXPORT HostPedestrianTriangleRegion final : public HostArea<IPedestrianTriangleRegion>
{
public:
    explicit HostPedestrianTriangleRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianTriangleRegion() override;

private:
    void reshape() override;
};

class TROVA_WIN_EXPORT HostPedestrianFanShapeRegion final : public HostArea<IPedestrianFanShapeRegion>
{
public:
    explicit HostPedestrianFanShapeRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianFanShapeRegion() override;

    qreal getInnerRadius() override { return mRecord.fan.innerRadius; }
    qreal getOuterRadius() override { return mRecord.fan.outerRadius; }
    qreal getStartAngle() override { return mRecord.fan.startAngle; }
    qreal getSweepAngle() override { return mRecord.fan.sweepAngle; }

private:
    void reshape() override;
};
