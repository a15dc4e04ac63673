#pragma once

#include "BridgeStdDataMeta.h"
#include "TrovaBridgeGlobal.h"

#include <concurrentqueue/blockingconcurrentqueue.h>

#include <functional>
#include <memory>
#include <unordered_map>

// Sorts tasks by the place where they are to run: one lock-free blocking
// queue per place of gAsyncExecutionWhereRange. Any thread may dispatch; the
// consumers that run a place's tasks take them from getTaskQueue(place).
class TROVABRIDGE_EXPORT AsyncExecutionDispatcher
{
public:
    struct TaskInfo
    {
        std::function<void()> mTask;
        BridgeStdDataMeta mMeta;
    };
    using TaskQueue = moodycamel::BlockingConcurrentQueue<TaskInfo>;

    AsyncExecutionDispatcher();

    // Queues a copy of the task at the place its metadata names; false for a
    // place without queue or when the queue has no room.
    bool dispatch(const std::function<void()> &task, const BridgeStdDataMeta &meta);

    // The place's queue, or empty for a place without queue.
    std::shared_ptr<TaskQueue> getTaskQueue(BridgeExecutionWhere where) const;

    // Drops the tasks queued at a place, unrun. With checkRange a place
    // outside the range or without queue is ignored; without it a place
    // without queue throws std::out_of_range.
    void cleanTasksOf(BridgeExecutionWhere where, bool checkRange);
    void cleanTasksInAllQueues();

private:
    // Filled by the constructor, only read afterwards: needs no lock.
    std::unordered_map<BridgeExecutionWhere, std::shared_ptr<TaskQueue>> mTaskQueues;
};

// The dispatcher of the last bridge made; replaced by every new TrovaBridge.
// Read it with std::atomic_load.
extern TROVABRIDGE_EXPORT std::shared_ptr<AsyncExecutionDispatcher> gpAsyncExecutionDispatcher;
