#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsPathItem>
#include <QPointF>

// A point a pedestrian path passes through: its start, its end or one on
// the way, drawn by the host's view.
class TROVAINTERFACES_EXPORT IPedestrianPathPoint : public QGraphicsPathItem
{
public:
    IPedestrianPathPoint(QGraphicsItem *parent = nullptr);
    ~IPedestrianPathPoint() override;

    virtual long getId() = 0;
    virtual QPointF getScenePos(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal getRadius() = 0;
    virtual bool verifyNewPosition() = 0;
};
