#pragma once

#include "PedestrianObjects.h"
#include "TrovaModelGlobal.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class IPedestrian;
class IPedestrianQueue;
class IPedestrianRegion;

namespace TROVA_NET {
class RoadNetInterfaces;
}

namespace TROVA_MODEL {

class ModelPedestrian;
class ModelPedestrianQueue;
class PedestrianModel;
class PublishedRun;

// The host API's objects of a run's pedestrians (SimulationInterfaces keeps
// one): a ModelPedestrian for every pedestrian while it walks, and one
// ModelPedestrianQueue per boarding platform. Kept current as the
// simulation steps, with the same threads and lifetimes as the vehicles'
// objects: published at the end of each step, read without waiting, the
// objects of a pedestrian that left retired at the end of the step.
class TROVA_MODEL_EXPORT PedestrianInterfaces : public PedestrianObjects
{
public:
    PedestrianInterfaces(PublishedRun &run, PedestrianModel &model, TROVA_NET::RoadNetInterfaces *network);
    ~PedestrianInterfaces();
    PedestrianInterfaces(const PedestrianInterfaces &) = delete;
    PedestrianInterfaces &operator=(const PedestrianInterfaces &) = delete;

    // Those of the last completed step, in slot order.
    QList<IPedestrian *> pedestrians() const;
    IPedestrian *pedestrian(qint64 id) const;
    QList<IPedestrianQueue *> queues() const;

    // Called by the simulation (through SimulationInterfaces).
    void entered(int slot);
    void left(int slot);
    // Under the run's sequence and its lists' lock.
    void publish();
    void releaseLeft();

    IPedestrianRegion *region(int index) const override;
    IPedestrianQueue *queueObject(int index) const override;
    int queueIndex(IPedestrianQueue *queue) const override;

private:
    void retire(std::vector<ModelPedestrian *> pedestrians);

    std::vector<IPedestrianRegion *> mRegions;
    std::vector<std::unique_ptr<ModelPedestrianQueue>> mQueues;
    // Simulation thread only.
    std::vector<ModelPedestrian *> mBySlot;
    std::vector<ModelPedestrian *> mLeft;
    // Published, under the run's lists' lock.
    std::vector<ModelPedestrian *> mPublished;
};

} // namespace TROVA_MODEL
