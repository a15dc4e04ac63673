#pragma once

#include <QList>

#include <Online/VehiInfoAggregated.h>
#include <Online/VehiInfoCollected.h>
#include <Online/VehiQueueAggregated.h>
#include <Online/VehiQueueCounted.h>
#include <Online/VehiTravelAggregated.h>
#include <Online/VehiTravelDetected.h>

namespace TROVA_MODEL {

// What a run's detectors measured so far, as the host API's records: each
// vehicle a collector or travel-time detector saw, the latest count of each
// queue counter (they count every second), and every aggregation interval
// that has ended. Times in seconds from the start of the run, speeds in
// km/h, lengths in metres, accelerations in m/s²; occupancy is the share of
// the interval (%) that vehicles stood over the collector.
struct SimulationDetections
{
    QList<Online::VehiInfoCollected> collected;
    QList<Online::VehiInfoAggregated> collectedAggregates;
    QList<Online::VehiQueueCounted> queueCounted;
    QList<Online::VehiQueueAggregated> queueAggregates;
    QList<Online::VehiTravelDetected> travelled;
    QList<Online::VehiTravelAggregated> travelAggregates;
};

} // namespace TROVA_MODEL
