/*
 * Keeps a host object for each active pedestrian slot and makes the model's state readable through
 * it. Entering creates the object, leaving moves it to a waiting list, publishing copies the
 * step's values and rebuilds the readable list, and releasing retires and deletes those waiting.
 * Publishing has to come before releasing: until the readable list is rebuilt, it can still point
 * to pedestrians that have left.
 */
#include "PedestrianInterfaces.h"

#include "ModelPedestrian.h"
#include "ModelPedestrianQueue.h"
#include "PedestrianModel.h"
#include "PublishedRun.h"

#include <QLineF>

#include <InterfaceObjectRetirement.h>
#include <RoadNetInterfaces.h>
#include <algorithm>

namespace TROVA_MODEL {

PedestrianInterfaces::PedestrianInterfaces(PublishedRun &run, PedestrianModel &model,
                                           TROVA_NET::RoadNetInterfaces *network)
    : PedestrianObjects(run, model)
{
    const PedestrianNetwork &n = model.network();
    // Without a network each region still gets a null entry, so positions here keep matching the
    // model's region indices.
    for (const PedestrianNetwork::Region &region : n.regions)
        mRegions.push_back(network ? network->pedestrianRegion(region.id) : nullptr);
    for (int q = 0; q < int(n.queues.size()); ++q)
        mQueues.push_back(std::make_unique<ModelPedestrianQueue>(*this, q, model.queueLine(q)));
    // Pedestrians put on the network before: their objects as well.
    for (int slot : model.active())
        entered(slot);
    model.setListeners([this](int slot) { entered(slot); }, [this](int slot) { left(slot); });
}

PedestrianInterfaces::~PedestrianInterfaces()
{
    // The listeners capture this object, so they are removed before anything they use is torn
    // down.
    mModel.setListeners(nullptr, nullptr);
    std::vector<ModelPedestrian *> all = std::move(mLeft);
    for (ModelPedestrian *pedestrian : mBySlot) {
        if (pedestrian)
            all.push_back(pedestrian);
    }
    mBySlot.clear();
    {
        // The readable list is emptied under the lock before the objects are deleted, so later
        // lookups cannot reach them.
        const std::unique_lock<std::mutex> lock = mRun.lockLists();
        mPublished.clear();
    }
    std::vector<void *> queues;
    // Cast to the interface before the address becomes void*, since a base's address can differ
    // from the object's own. The queues themselves are freed with mQueues, after this body, so
    // they still exist while being retired.
    for (const std::unique_ptr<ModelPedestrianQueue> &queue : mQueues)
        queues.push_back(static_cast<IPedestrianQueue *>(queue.get()));
    InterfaceObjectRetirement::retire(queues.data(), queues.size());
    retire(std::move(all));
}

QList<IPedestrian *> PedestrianInterfaces::pedestrians() const
{
    QList<IPedestrian *> all;
    const std::unique_lock<std::mutex> lock = mRun.lockLists();
    for (ModelPedestrian *pedestrian : mPublished)
        all.append(pedestrian);
    return all;
}

IPedestrian *PedestrianInterfaces::pedestrian(qint64 id) const
{
    const std::unique_lock<std::mutex> lock = mRun.lockLists();
    // A pedestrian that has left is still found until the next publish rebuilds the list.
    for (ModelPedestrian *pedestrian : mPublished) {
        if (pedestrian->getId() == id)
            return pedestrian;
    }
    return nullptr;
}

QList<IPedestrianQueue *> PedestrianInterfaces::queues() const
{
    QList<IPedestrianQueue *> all;
    for (const std::unique_ptr<ModelPedestrianQueue> &queue : mQueues)
        all.append(queue.get());
    return all;
}

void PedestrianInterfaces::entered(int slot)
{
    // Grows the table to reach the slot, with null in the gaps: slot 5 in a table of 3 makes it 6
    // long.
    if (size_t(slot) >= mBySlot.size())
        mBySlot.resize(size_t(slot) + 1, nullptr);
    const int type = mModel.type(slot);
    // Owned through a plain pointer: it stays in mBySlot until left() moves it to mLeft, and
    // retire() deletes it.
    mBySlot[size_t(slot)] =
        new ModelPedestrian(*this, slot, mModel.id(slot), mModel.network().types[size_t(type)].id, type);
}

void PedestrianInterfaces::left(int slot)
{
    // The slot must have been entered. Clearing it frees the slot for another pedestrian, while
    // the object waits in mLeft because mPublished may still list it.
    ModelPedestrian *pedestrian = mBySlot[size_t(slot)];
    mBySlot[size_t(slot)] = nullptr;
    pedestrian->markGone();
    mLeft.push_back(pedestrian);
}

void PedestrianInterfaces::publish()
{
    mPublished.clear();
    // Each active slot needs its object from entered() by now, as the pointer is used directly.
    for (int slot : mModel.active()) {
        ModelPedestrian *pedestrian = mBySlot[size_t(slot)];
        PedestrianStep &step = pedestrian->step();
        const QPointF position = mModel.position(slot);
        const QPointF velocity = mModel.velocity(slot);
        const QPointF acceleration = mModel.acceleration(slot);
        QPointF target;
        step.x.set(position.x());
        step.y.set(position.y());
        step.vx.set(velocity.x());
        step.vy.set(velocity.y());
        step.ax.set(acceleration.x());
        step.ay.set(acceleration.y());
        step.heading.set(mModel.heading(slot));
        step.radius.set(mModel.radius(slot));
        step.desiredSpeed.set(mModel.desiredSpeed(slot));
        step.weight.set(mModel.weight(slot));
        // Straight-line distance, 0 without a target: from (1, 2) to (4, 6) it is 5.
        step.targetDistance.set(mModel.target(slot, &target) ? QLineF(position, target).length() : 0);
        step.region.set(mModel.region(slot));
        step.queue.set(mModel.queue(slot));
        step.passStatus.set(mModel.queuePassStatus(slot));
        mPublished.push_back(pedestrian);
    }
    for (const std::unique_ptr<ModelPedestrianQueue> &queue : mQueues)
        queue->publish(mModel.queueLength(queue->index()));
}

void PedestrianInterfaces::releaseLeft()
{
    // The exchange leaves mLeft empty, so no object can be retired twice.
    if (!mLeft.empty())
        retire(std::exchange(mLeft, {}));
}

// Python first (its objects refuse further use), then the objects; the
// changes still asked for find no pedestrian of their id and do nothing.
void PedestrianInterfaces::retire(std::vector<ModelPedestrian *> pedestrians)
{
    if (pedestrians.empty())
        return;
    std::vector<void *> addresses;
    addresses.reserve(pedestrians.size());
    for (ModelPedestrian *pedestrian : pedestrians)
        addresses.push_back(static_cast<IPedestrian *>(pedestrian));
    InterfaceObjectRetirement::retire(addresses.data(), addresses.size());
    for (ModelPedestrian *pedestrian : pedestrians)
        delete pedestrian;
}

IPedestrianRegion *PedestrianInterfaces::region(int index) const
{
    // The sign is checked before the cast, since -1 as size_t would be a huge index.
    return index >= 0 && size_t(index) < mRegions.size() ? mRegions[size_t(index)] : nullptr;
}

IPedestrianQueue *PedestrianInterfaces::queueObject(int index) const
{
    return index >= 0 && size_t(index) < mQueues.size() ? mQueues[size_t(index)].get() : nullptr;
}

int PedestrianInterfaces::queueIndex(IPedestrianQueue *queue) const
{
    // The cast gives null for a null or foreign queue. Comparing with the object stored at that
    // index also rejects another run's queue: its index 2 may exist here, but the pointers differ,
    // so the answer is -1.
    auto *own = dynamic_cast<ModelPedestrianQueue *>(queue);
    return own && queueObject(own->index()) == own ? own->index() : -1;
}

} // namespace TROVA_MODEL
