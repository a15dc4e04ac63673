#pragma once

#include "NetRecord.h"

#include <IObstacleRegion.h>
#include <IPassengerRegion.h>
#include <IPedestrianRegion.h>

namespace TROVA_NET {

struct RoadPedestrianRegion;

// A region of the pedestrian network as the host API's IPedestrianRegion,
// of whatever kind, with its obstacle and passenger flags. Its position is
// the middle of the rectangle around its outline; moving it moves its
// points. Lengths in metres (Pixel: the scene's pixels); a value the region
// cannot hold (a speed factor that is no number or not above 0, an unknown
// layer) leaves it as it was.
class NetPedestrianRegion
    : public NetRecord<IPedestrianRegion>
    , public IObstacleRegion
    , public IPassengerRegion
{
public:
    using NetRecord::NetRecord;

    long getId() override;
    QString getName() override;
    void setName(const QString &name) override;
    QColor getRegionColor() override;
    void setRegionColor(const QColor &color) override;
    QPointF getPosition(UnitOfMeasure unit = UnitOfMeasure::Default) override;
    void setPosition(const QPointF &scenePos, UnitOfMeasure unit = UnitOfMeasure::Default) override;
    // The NetItemType code of its kind.
    int getGType() override;
    bool isEvaluationRegion() override;
    void setEvaluationRegion(bool b) override;
    qreal getExpectSpeedFactor() override;
    void setExpectSpeedFactor(qreal val) override;
    qreal getElevation() override;
    void setElevation(qreal elevation) override;
    // In metres, around its position unless in the scene's coordinates.
    QPolygonF getPolygon(bool sceneCoords = false) override;
    long getLayerId() override;
    void setLayerId(long id) override;
    bool isObstacle() override;
    void setObstacle(bool b) override;
    bool isBoardingArea() override;
    void setIsBoardingArea(bool b) override;
    bool isAlightingArea() override;
    void setIsAlightingArea(bool b) override;

private:
    const RoadPedestrianRegion &region() const;
    template<typename Edit>
    void change(const Edit &edit);
    QPointF position() const;
};

} // namespace TROVA_NET
