#pragma once

#include "NetRecord.h"
#include "RoadBusLine.h"

#include <IBusStationLine.h>

namespace TROVA_NET {

// A stop of a bus line at one of its stations as the host API's
// IBusStationLine. A time below 0 (or no number), or a share of passengers
// outside 0 to 100, leaves the stop as it was.
class NetBusStationLine : public NetRecord<IBusStationLine>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    long stationId() override;
    long lineId() override;
    int busParkingTime() override;
    qreal getOutPercent() override;
    qreal getOnTimePerPerson() override;
    qreal getOutTimePerPerson() override;
    void setBusParkingTime(int time) override;
    void setGetOutPercent(qreal percent) override;
    void setGetOnTimePerPerson(qreal time) override;
    void setGetOutTimePerPerson(qreal time) override;

private:
    // What the stop says, or an empty stop once its line has it no more.
    RoadBusLine::Stop stop() const;
    template<typename Edit>
    void change(const Edit &edit);
};

} // namespace TROVA_NET
