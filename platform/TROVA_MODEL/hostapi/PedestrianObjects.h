#pragma once

#include <functional>

class IPedestrianQueue;
class IPedestrianRegion;

namespace TROVA_MODEL {

class PedestrianModel;
class PublishedRun;

// A run's pedestrians as their host API objects (ModelPedestrian,
// ModelPedestrianQueue) see them; PedestrianInterfaces makes and keeps the
// objects.
class PedestrianObjects
{
public:
    PublishedRun &run() const { return mRun; }
    PedestrianModel &model() const { return mModel; }
    // Runs a change of the run's pedestrians on the simulation thread.
    void change(std::function<void()> change);
    // The network's object of a region (an index), null for none.
    virtual IPedestrianRegion *region(int index) const = 0;
    // A boarding queue's object by its index, null for none; and the index
    // of one of this run's queues, -1 for any other.
    virtual IPedestrianQueue *queueObject(int index) const = 0;
    virtual int queueIndex(IPedestrianQueue *queue) const = 0;

protected:
    PedestrianObjects(PublishedRun &run, PedestrianModel &model)
        : mRun(run)
        , mModel(model)
    {
    }
    ~PedestrianObjects() = default;

    PublishedRun &mRun;
    PedestrianModel &mModel;
};

} // namespace TROVA_MODEL
