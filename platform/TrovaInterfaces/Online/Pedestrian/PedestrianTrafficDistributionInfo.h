#pragma once

#include <QMap>

namespace Online::Pedestrian {

// A distribution of integer ratios over integer keys in one time interval.
struct PedestrianTrafficDistributionInfo
{
    int timeInterval = 0;
    QMap<int,int> trafficRatio;
};

} // namespace Online::Pedestrian
