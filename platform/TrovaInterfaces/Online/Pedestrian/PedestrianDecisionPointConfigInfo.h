#pragma once

#include "PedestrianTrafficDistributionInfo.h"

#include <QList>
#include <QMap>

namespace Online::Pedestrian {

// The configuration of a pedestrian decision point: its traffic
// distributions grouped under integer keys.
struct PedestrianDecisionPointConfigInfo
{
    int id = 0;
    QMap<int,QList<Online::Pedestrian::PedestrianTrafficDistributionInfo>> pedestrianTrafficDistributionConfigInfo;
};

} // namespace Online::Pedestrian
