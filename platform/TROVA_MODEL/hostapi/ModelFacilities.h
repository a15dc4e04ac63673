#pragma once

#include "SimulationNetwork.h"
#include "StopUse.h"

#include <QHash>

#include <NetFacilityRun.h>
#include <mutex>
#include <vector>

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

// The run's stalls as the network's parking objects see them
// (TROVA_NET::NetFacilityRun): bound for and taken after the last completed
// step. Registered with the network's objects while it lives.
class ModelFacilities : public TROVA_NET::NetFacilityRun
{
public:
    ModelFacilities(const SimulationNetwork &network, const std::vector<StopUse> &uses,
                    TROVA_NET::RoadNetInterfaces *interfaces);
    ~ModelFacilities() override;
    ModelFacilities(const ModelFacilities &) = delete;
    ModelFacilities &operator=(const ModelFacilities &) = delete;

    // After each step, on the simulation thread.
    void publish();

    StallState stallState(qint64 stallId) const override;

private:
    const std::vector<StopUse> &mRunUses;
    TROVA_NET::RoadNetInterfaces *mInterfaces;
    QHash<qint64, int> mStalls;

    mutable std::mutex mMutex;
    std::vector<StopUse> mUses;
};

} // namespace TROVA_MODEL
