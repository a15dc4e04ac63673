#pragma once

#include "IPedestrianRegion.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsPathItem>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QVector2D>

class ICrosswalkSignalLamp;
class IHelpModifyPedestrianRegionSizeDotItem;

// A crosswalk: a band of a width along the line from its start to its end,
// drawn with white blocks, with a lamp for each direction and dots to drag
// its ends and sides.
class TROVAINTERFACES_EXPORT IPedestrianCrossWalkRegion : public QGraphicsPathItem, public virtual IPedestrianRegion
{
public:
    IPedestrianCrossWalkRegion();
    ~IPedestrianCrossWalkRegion() override;

    virtual qreal getWidth() = 0;
    virtual void setWidth(qreal width) = 0;
    virtual QLineF getSceneLine(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal getAngle() = 0;
    virtual void setAngle(qreal angle) = 0;
    virtual qreal getRedLightSpeedFactor() = 0;
    virtual void setRedLightSpeedFactor(qreal factor) = 0;
    virtual QVector2D getUnitDirectionFromStartToEnd() = 0;
    virtual QVector2D getLocalUnitDirectionFromStartToEnd() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getStartControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getEndControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getLeftControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getRightControlPoint() = 0;
    virtual ICrosswalkSignalLamp *getPositiveDirectionSignalLamp() = 0;
    virtual ICrosswalkSignalLamp *getNegativeDirectionSignalLamp() = 0;
    virtual bool isPositiveTrafficLightAdded() = 0;
    virtual bool isReverseTrafficLightAdded() = 0;
    virtual QList<QPolygonF> getWhiteBlockPolygons() = 0;
};
