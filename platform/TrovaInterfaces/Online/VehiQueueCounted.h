#pragma once

#include <QtGlobal>

namespace Online {

// One count of a queue counter.
struct VehiQueueCounted
{
    long counterId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    long simuTime = 0;
    int vehiCount = 0;
    qreal queueLength = 0;
};

} // namespace Online
