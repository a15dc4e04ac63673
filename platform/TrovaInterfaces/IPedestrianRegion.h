#pragma once

#include "IPedestrianPathRegionBase.h"
#include "TrovaInterfacesGlobal.h"

#include <QPolygonF>

// An area of the network that pedestrians walk in: besides what every
// region has, an elevation, the factor on the desired speed of the
// pedestrians inside it, the layer it lies on and its outline. Its
// IPedestrianPathRegionBase part is a virtual base, shared with the other
// interfaces a region class may have. The host's network owns every region;
// the interface is abstract.
class TROVAINTERFACES_EXPORT IPedestrianRegion : public virtual IPedestrianPathRegionBase
{
public:
    IPedestrianRegion();
    ~IPedestrianRegion() override;

    virtual qreal getExpectSpeedFactor() = 0;
    virtual void setExpectSpeedFactor(qreal val) = 0;
    virtual qreal getElevation() = 0;
    virtual void setElevation(qreal elevation) = 0;
    virtual QPolygonF getPolygon(bool sceneCoords = false) = 0;
    virtual long getLayerId() = 0;
    virtual void setLayerId(long id) = 0;

    // The region's own declarations of its base's operations: Python sees
    // them as methods of IPedestrianRegion.
    long getId() override = 0;
    QString getName() override = 0;
    void setName(const QString &name) override = 0;
    QColor getRegionColor() override = 0;
    void setRegionColor(const QColor &color) override = 0;
    QPointF getPosition(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    void setPosition(const QPointF &scenePos, UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    int getGType() override = 0;
};
