#pragma once

#include <QGraphicsEllipseItem>
#include <QObject>
#include <QPointF>

// A dot on a region's outline that the user drags to change the region's
// size. The library exports nothing of it: whoever uses it compiles it.
class IHelpModifyPedestrianRegionSizeDotItem : public QObject, public QGraphicsEllipseItem
{
public:
    IHelpModifyPedestrianRegionSizeDotItem() = default;
    ~IHelpModifyPedestrianRegionSizeDotItem() override = default;

    virtual void setPosition(QPointF pos) = 0;
    virtual QPointF getPosition(bool useSceneCoords = false) = 0;
};
