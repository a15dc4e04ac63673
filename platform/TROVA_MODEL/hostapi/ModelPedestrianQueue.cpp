/*
 * Serves one queue of the run to scripts: places along its line are worked out here, while
 * joining, advancing and a new line are passed to the PedestrianModel as changes. The line is kept
 * here as well, under mMutex, so that positions can be answered without asking the model. The
 * length comes from publish() at the end of a step.
 */
#include "ModelPedestrianQueue.h"

#include "ModelPedestrian.h"
#include "PedestrianObjects.h"
#include "PedestrianModel.h"

#include <QLineF>

namespace TROVA_MODEL {

ModelPedestrianQueue::ModelPedestrianQueue(PedestrianObjects &owner, int index, std::vector<QPointF> line)
    : mOwner(owner)
    , mIndex(index)
    , mLine(std::move(line))
{
}

// Returns a copy, so callers measure the line without holding the lock.
std::vector<QPointF> ModelPedestrianQueue::line() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mLine;
}

void ModelPedestrianQueue::moveQueue(qreal stepSecondTime)
{
    PedestrianModel *model = &mOwner.model();
    const int index = mIndex;
    mOwner.change([model, index, stepSecondTime] { model->advanceQueue(index, stepSecondTime); });
}

void ModelPedestrianQueue::addPedestrian(IPedestrian *pedestrian)
{
    auto *own = dynamic_cast<ModelPedestrian *>(pedestrian);
    // A null pointer or another implementation of IPedestrian fails the cast. A pedestrian of
    // another run must be refused too, since its slot would mean someone else here.
    if (!own || &own->owner() != &mOwner || own->gone())
        return;
    PedestrianModel *model = &mOwner.model();
    const int slot = own->slot();
    const qint64 id = own->getId();
    const int index = mIndex;
    mOwner.change([model, slot, id, index] {
        // It may have left between the request and now.
        if (model->id(slot) == id)
            model->joinQueue(slot, index);
    });
}

QPointF ModelPedestrianQueue::getEnqueuePos()
{
    // With three standing, the places at 0, 1 and 2 spacings are taken, so the next is 3 spacings
    // from the head.
    return PedestrianModel::pointAlong(line(), mLength.get() * PedestrianModel::QueueSpacing);
}

QPointF ModelPedestrianQueue::getStartPos()
{
    return PedestrianModel::pointAlong(line(), 0);
}

QPointF ModelPedestrianQueue::getEndPos()
{
    const std::vector<QPointF> points = line();
    return points.empty() ? QPointF() : points.back();
}

QPointF ModelPedestrianQueue::getMiddlePos()
{
    const std::vector<QPointF> points = line();
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += QLineF(points[i - 1], points[i]).length();
    // For a line (0,0), (6,0), (6,2) the length is 8 and the middle lies 4 along it, at (4,0).
    return PedestrianModel::pointAlong(points, length / 2);
}

void ModelPedestrianQueue::setQueuePath(const QPainterPath &path)
{
    const QList<QPolygonF> subpaths = path.toSubpathPolygons();
    if (subpaths.isEmpty() || subpaths.first().size() < 2)
        return;
    const std::vector<QPointF> points(subpaths.first().cbegin(), subpaths.first().cend());
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // Replaced at once, so the positions follow the new line even before the model has taken
        // it.
        mLine = points;
    }
    PedestrianModel *model = &mOwner.model();
    const int index = mIndex;
    mOwner.change([model, index, points] { model->setQueueLine(index, points); });
}

} // namespace TROVA_MODEL
