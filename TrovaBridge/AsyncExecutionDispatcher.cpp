/*
 * Sorts tasks into queues by place: the constructor builds the table, dispatch looks up the place
 * named in the task's metadata, and the cleaning methods take tasks out again without running
 * them.
 */
#include "AsyncExecutionDispatcher.h"

#include <utility>

std::shared_ptr<AsyncExecutionDispatcher> gpAsyncExecutionDispatcher;

AsyncExecutionDispatcher::AsyncExecutionDispatcher()
{
    // The upper bound is included: a range of 0 to 2 would make three queues.
    for (int where = gAsyncExecutionWhereRange.first; where <= gAsyncExecutionWhereRange.second; ++where)
        mTaskQueues.emplace(BridgeExecutionWhere(where), std::make_shared<TaskQueue>());
}

bool AsyncExecutionDispatcher::dispatch(const std::function<void()> &task, const BridgeStdDataMeta &meta)
{
    const auto queue = mTaskQueues.find(meta.mWhere);
    if (queue == mTaskQueues.end())
        return false;
    return queue->second->enqueue(TaskInfo{task, meta});
}

std::shared_ptr<AsyncExecutionDispatcher::TaskQueue> AsyncExecutionDispatcher::getTaskQueue(
    BridgeExecutionWhere where) const
{
    const auto queue = mTaskQueues.find(where);
    return queue == mTaskQueues.end() ? nullptr : queue->second;
}

void AsyncExecutionDispatcher::cleanTasksOf(BridgeExecutionWhere where, bool checkRange)
{
    // The table holds exactly the places of the range.
    if (checkRange && !mTaskQueues.count(where))
        return;
    TaskQueue &queue = *mTaskQueues.at(where);
    TaskInfo dropped;
    // The count is taken once, so producers that keep enqueuing cannot hold the loop here. It is
    // an estimate: tasks may remain, and a failed dequeue ends the loop early.
    for (size_t n = queue.size_approx(); n > 0; --n) {
        if (!queue.try_dequeue(dropped))
            return;
    }
}

void AsyncExecutionDispatcher::cleanTasksInAllQueues()
{
    for (const auto &queue : mTaskQueues)
        cleanTasksOf(queue.first, false);
}
