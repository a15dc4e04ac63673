#pragma once

#include "PublishedValue.h"
#include "TrovaModelGlobal.h"

#include <QPointF>

#include <IPedestrianQueue.h>
#include <mutex>
#include <vector>

namespace TROVA_MODEL {

class PedestrianObjects;

// A boarding platform's queue of a run as the host API's IPedestrianQueue:
// its line (head first), how many stand in it, and the changes a script
// asks for, which act as a pedestrian's do. Its head is the start, where
// the line's places begin; the next to come stands at the enqueue place.
class TROVA_MODEL_EXPORT ModelPedestrianQueue : public IPedestrianQueue
{
public:
    ModelPedestrianQueue(PedestrianObjects &owner, int index, std::vector<QPointF> line);

    int index() const { return mIndex; }
    // At the end of a step: how many stand in it.
    void publish(int length) { mLength.set(length); }

    // Lets its head board sooner by that many seconds.
    void moveQueue(qreal stepSecondTime) override;
    // Into this queue, a pedestrian of the run; others are left.
    void addPedestrian(IPedestrian *pedestrian) override;
    QPointF getEnqueuePos() override;
    QPointF getStartPos() override;
    QPointF getEndPos() override;
    QPointF getMiddlePos() override;
    // Its line from now on: the path's points (its first subpath's), head
    // first; fewer than two leave it.
    void setQueuePath(const QPainterPath &path) override;

private:
    std::vector<QPointF> line() const;

    PedestrianObjects &mOwner;
    int mIndex;
    mutable std::mutex mMutex;
    std::vector<QPointF> mLine;
    PublishedValue<int> mLength;
};

} // namespace TROVA_MODEL
