/*
 * Pushes each task to one of two thread pools, wrapped so that its exceptions stay inside. Reads
 * and writes differ only in the locker type and priority they give to one shared template, whose
 * lambda takes the lock on the pool's thread, not on the caller's.
 */
#include "TrovaBridgeThreadPool.h"

#include "BridgeConfig.h"

#include <mutex>
#include <shared_mutex>

namespace {

// Runs a pool task; whatever it throws stays here, as an escaping exception
// would end the process.
void runGuarded(const std::function<void()> &task)
{
    if (!task)
        return;
    try {
        task();
    } catch (...) {
    }
}

} // namespace

TrovaBridgeThreadPool &TrovaBridgeThreadPool::Instance()
{
    static TrovaBridgeThreadPool instance;
    return instance;
}

TrovaBridgeThreadPool::TrovaBridgeThreadPool()
{
    mDataHandlePool.setMaxThreadCount(gBridgeConfig.mDataHandleThreadCount);
    mExecutionPool.setMaxThreadCount(gBridgeConfig.mExecutionThreadCount);
}

TrovaBridgeThreadPool::~TrovaBridgeThreadPool()
{
    // The lock is destroyed first: queued execution tasks must be done by then.
    mDataHandlePool.waitForDone();
    mExecutionPool.waitForDone();
}

void TrovaBridgeThreadPool::pushToDataHandle(const std::function<void()> &task)
{
    mDataHandlePool.start([task] { runGuarded(task); }, 0);
}

void TrovaBridgeThreadPool::pushToReadExecution(const std::function<void()> &task)
{
    pushToExecution<std::shared_lock<BridgeReadWriteLock>>(task, gBridgeConfig.mReadExecutionPriority);
}

void TrovaBridgeThreadPool::pushToWriteExecution(const std::function<void()> &task)
{
    pushToExecution<std::unique_lock<BridgeReadWriteLock>>(task, gBridgeConfig.mWriteExecutionPriority);
}

template<typename Locker>
void TrovaBridgeThreadPool::pushToExecution(const std::function<void()> &task, int priority)
{
    BridgeReadWriteLock &lock = mExecutionLock;
    mExecutionPool.start(
        [task, &lock] {
            // A task waiting for the lock occupies one of the pool's threads. The guard outlives
            // the task's run, so the lock is released only after the task has returned or thrown.
            Locker locker(lock);
            runGuarded(task);
        },
        priority);
}

bool TrovaBridgeThreadPool::waitForAllDone()
{
    // Data tasks are awaited first, so execution tasks that they push are covered by the second
    // wait.
    if (!mDataHandlePool.waitForDone())
        return false;
    return mExecutionPool.waitForDone();
}
