#pragma once

#include "NetRecord.h"

#include <IReduceSpeedArea.h>

namespace TROVA_NET {

struct RoadReduceSpeedArea;

// A reduce-speed area of the network as the host API's IReduceSpeedArea.
// Its road is a link: sectionId is the link's id. An interval the network
// cannot hold is refused: one that starts before 0 s or does not end after
// it starts, overlaps another of the area, or names an unknown vehicle type,
// one twice, or a speed that is no number or below 0 (the mean also 0).
// Speeds are in km/h.
class NetReduceSpeedArea : public NetRecord<IReduceSpeedArea>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString name() override;
    qreal location(UnitOfMeasure unit) override;
    qreal areaLength(UnitOfMeasure unit) override;
    long sectionId() override;
    int laneNumber() override;
    int toLaneNumber() override;
    IReduceSpeedInterval *addReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param) override;
    void removeReduceSpeedInterval(long id) override;
    // Changes the interval's start and end time; its vehicle types stay.
    bool updateReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param) override;
    // In start-time order.
    QList<IReduceSpeedInterval *> reduceSpeedIntervals() override;
    // Among its own intervals only.
    IReduceSpeedInterval *findReduceSpeedIntervalById(long id) override;
    IReduceSpeedInterval *findReduceSpeedIntervalByStartTime(long startTime) override;
    // Across its lanes, along its length.
    QPolygonF polygon() override;

private:
    const RoadReduceSpeedArea &area() const;
};

} // namespace TROVA_NET
