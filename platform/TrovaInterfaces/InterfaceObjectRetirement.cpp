/*
 * Keeps one process-wide listener behind a reader-writer lock and passes it the addresses of
 * objects about to be freed.
 */
#include "InterfaceObjectRetirement.h"

#include <mutex>
#include <shared_mutex>

namespace InterfaceObjectRetirement {
namespace {

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds a working mutex.
std::shared_mutex &listenerMutex()
{
    static std::shared_mutex mutex;
    return mutex;
}

// Guarded by listenerMutex(): written under the exclusive lock, read under the shared one.
Listener gListener = nullptr;

} // namespace

void setListener(Listener listener)
{
    // The exclusive lock waits for the shared locks held in retire(), which is what makes the old
    // listener idle on return. A listener that called setListener() itself would wait for its own
    // shared lock.
    const std::unique_lock<std::shared_mutex> lock(listenerMutex());
    gListener = listener;
}

void retire(void *const *objects, std::size_t count)
{
    if (count == 0)
        return;
    // Shared, so several threads can retire objects at once; the listener may therefore run
    // concurrently with itself. The lock is held through the call, not just while the pointer is
    // read.
    const std::shared_lock<std::shared_mutex> lock(listenerMutex());
    if (gListener)
        gListener(objects, count);
}

} // namespace InterfaceObjectRetirement
