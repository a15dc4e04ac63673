#pragma once

#include "NetRecord.h"

#include <IBusLine.h>

namespace TROVA_NET {

struct RoadBusLine;

// A bus line of the network as the host API's IBusLine. Its length is that
// of its links and of the connectors between them. A frequency, time or
// passenger count below 0, an end before the start, or a desired speed that
// is no number or not above 0 leaves the line as it was.
class NetBusLine : public NetRecord<IBusLine>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString name() override;
    double length(UnitOfMeasure unit) override;
    int dispatchFreq() override;
    int dispatchStartTime() override;
    int dispatchEndTime() override;
    qreal desirSpeed(UnitOfMeasure unit) override;
    int passCountAtStartTime() override;
    QList<ILink *> links() override;
    QList<IBusStation *> stations() override;
    QList<IBusStationLine *> stationLines() override;
    void setName(QString name) override;
    void setDispatchFreq(int freq) override;
    void setDispatchStartTime(int startTime) override;
    void setDispatchEndTime(int endTime) override;
    void setDesirSpeed(qreal desirSpeed, UnitOfMeasure unit) override;
    void setPassCountAtStartTime(int count) override;

private:
    const RoadBusLine &line() const;
    template<typename Edit>
    void change(const Edit &edit);
};

} // namespace TROVA_NET
