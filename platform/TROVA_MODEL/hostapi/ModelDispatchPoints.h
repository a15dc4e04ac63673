#pragma once

#include "SimulationNetwork.h"

#include <QHash>
#include <QList>

#include <NetDispatchRun.h>
#include <mutex>
#include <vector>

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

class ModelVehicle;

// The vehicles each dispatch point of the run sent that are still in the
// network, as the network's dispatch points see them
// (TROVA_NET::NetDispatchRun): as of the last completed step. Registered
// with the network's objects while it lives.
class ModelDispatchPoints : public TROVA_NET::NetDispatchRun
{
public:
    ModelDispatchPoints(const SimulationNetwork &network, TROVA_NET::RoadNetInterfaces *interfaces);
    ~ModelDispatchPoints() override;
    ModelDispatchPoints(const ModelDispatchPoints &) = delete;
    ModelDispatchPoints &operator=(const ModelDispatchPoints &) = delete;

    // On the simulation thread: a vehicle entered, sent by the point of
    // that index (-1: none), or left.
    void entered(ModelVehicle *vehicle, int point);
    void left(ModelVehicle *vehicle);
    // After each step, on the simulation thread.
    void publish();

    QList<IVehicle *> vehiclesDispatched(qint64 pointId) const override;

private:
    TROVA_NET::RoadNetInterfaces *mInterfaces;
    QHash<qint64, int> mPoints;
    // By point, in the order they entered: simulation thread only.
    std::vector<QList<IVehicle *>> mRunning;
    bool mChanged = false;

    mutable std::mutex mMutex;
    std::vector<QList<IVehicle *>> mPublished;
};

} // namespace TROVA_MODEL
