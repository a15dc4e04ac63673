#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QColor>
#include <QPointF>
#include <QString>

// What every pedestrian region and every stair region has: an id, an item
// kind (a NetItemType code), a name, a colour, a position in the scene and
// whether the pedestrian evaluation looks at it. The host's network owns
// the regions; the interface is abstract.
class TROVAINTERFACES_EXPORT IPedestrianPathRegionBase
{
public:
    IPedestrianPathRegionBase();
    virtual ~IPedestrianPathRegionBase();

    virtual long getId() = 0;
    virtual QString getName() = 0;
    virtual void setName(const QString &name) = 0;
    virtual QColor getRegionColor() = 0;
    virtual void setRegionColor(const QColor &color) = 0;
    virtual QPointF getPosition(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual void setPosition(const QPointF &scenePos, UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual int getGType() = 0;
    virtual bool isEvaluationRegion() = 0;
    virtual void setEvaluationRegion(bool b) = 0;
};
