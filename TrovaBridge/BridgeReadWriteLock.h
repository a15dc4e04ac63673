#pragma once

#include <QtGlobal>

#include <pthread.h>

// A non-recursive read/write lock in which a waiting writer goes before new
// readers, as QReadWriteLock does. Unlike QReadWriteLock it keeps no state in
// Qt's globals, which are gone while the process exits: the thread pool still
// runs its last queued tasks then. Lockable by std::shared_lock (reads) and
// std::unique_lock (writes).
class BridgeReadWriteLock
{
public:
    BridgeReadWriteLock();
    ~BridgeReadWriteLock();

    void lock();
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    Q_DISABLE_COPY(BridgeReadWriteLock)

    pthread_rwlock_t mLock;
};
