/*
 * Wraps a pthread read/write lock in the method names that the standard lock classes call.
 */
#include "BridgeReadWriteLock.h"

BridgeReadWriteLock::BridgeReadWriteLock()
{
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    // Must precede the init that reads the attributes. With this kind, a thread that read-locks
    // again while a writer waits can deadlock.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&mLock, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

BridgeReadWriteLock::~BridgeReadWriteLock()
{
    pthread_rwlock_destroy(&mLock);
}

void BridgeReadWriteLock::lock()
{
    pthread_rwlock_wrlock(&mLock);
}

void BridgeReadWriteLock::unlock()
{
    pthread_rwlock_unlock(&mLock);
}

void BridgeReadWriteLock::lock_shared()
{
    pthread_rwlock_rdlock(&mLock);
}

void BridgeReadWriteLock::unlock_shared()
{
    pthread_rwlock_unlock(&mLock);
}
