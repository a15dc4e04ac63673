/*
 * Runs work and emits frames on a thread the object owns and lives in.
 */
#include "EgoLinkThread.h"

EgoLinkThread::EgoLinkThread()
{
    mThread.setObjectName(QStringLiteral("EgoLinks"));
    moveToThread(&mThread);
    mThread.start();
}

EgoLinkThread::~EgoLinkThread()
{
    mThread.quit();
    mThread.wait();
}

void EgoLinkThread::call(const std::function<void()> &work)
{
    // Must come from another thread: a blocking call from this one would deadlock.
    QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

void EgoLinkThread::post(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame)
{
    QMetaObject::invokeMethod(
        this, [this, frame] { emit framePublished(frame); }, Qt::QueuedConnection);
}
