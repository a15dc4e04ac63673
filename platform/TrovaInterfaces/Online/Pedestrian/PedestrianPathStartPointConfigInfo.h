#pragma once

#include "GenPedestrianInfo.h"
#include "PedestrianTrafficDistributionInfo.h"

#include <QList>

namespace Online::Pedestrian {

// The configuration of a pedestrian path start point: its generation
// intervals and its traffic distributions.
struct PedestrianPathStartPointConfigInfo
{
    int id = 0;
    QList<Online::Pedestrian::GenPedestrianInfo> genPedestrianConfigInfo;
    QList<Online::Pedestrian::PedestrianTrafficDistributionInfo> pedestrianTrafficDistributionConfigInfo;
};

} // namespace Online::Pedestrian
