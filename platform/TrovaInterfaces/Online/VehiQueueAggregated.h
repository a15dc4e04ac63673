#pragma once

#include <QtGlobal>

namespace Online {

// A queue counter's result for one aggregation interval.
struct VehiQueueAggregated
{
    long counterId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    qreal maxQueueLength = 0;
    qreal minQueueLength = 0;
    qreal avgQueueLength = 0;
    qreal avgVehiCount = 0;
};

} // namespace Online
