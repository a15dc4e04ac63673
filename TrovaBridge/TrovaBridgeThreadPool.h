#pragma once

#include "BridgeReadWriteLock.h"
#include "TrovaBridgeGlobal.h"

#include <QThreadPool>

#include <functional>

// The process's two bridge pools: one for data handling, one for execution.
// Execution tasks are reads, which run together under the shared lock, or
// writes, which run alone under the exclusive lock. Pool sizes come from
// gBridgeConfig at the first Instance(); priorities at each push.
//
// A task that throws, or an empty one, is dropped without harm. Execution
// tasks must not wait for other execution tasks: the lock is not recursive.
class TROVABRIDGE_EXPORT TrovaBridgeThreadPool
{
public:
    static TrovaBridgeThreadPool &Instance();

    // Waits for the queued tasks of both pools before anything goes.
    ~TrovaBridgeThreadPool();

    void pushToDataHandle(const std::function<void()> &task);
    void pushToReadExecution(const std::function<void()> &task);
    void pushToWriteExecution(const std::function<void()> &task);

    // Waits until both pools are idle; false when a wait fails.
    bool waitForAllDone();

private:
    TrovaBridgeThreadPool();
    Q_DISABLE_COPY(TrovaBridgeThreadPool)

    // Runs the task under the execution lock, taken through Locker.
    template<typename Locker>
    void pushToExecution(const std::function<void()> &task, int priority);

    QThreadPool mDataHandlePool;
    QThreadPool mExecutionPool;
    BridgeReadWriteLock mExecutionLock;
};
