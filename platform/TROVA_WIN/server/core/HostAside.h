#pragma once

#include <functional>

// Work too long for the window's thread: it runs on a thread of its own
// while the window's thread turns its event loop, so the window answers the
// user meanwhile. What the work reads must not change until it is done:
// the caller holds its command table (HostCommandTable::Hold) for as long.
namespace HostAside {

// Returns once `work` has run.
void run(const std::function<void()> &work);

} // namespace HostAside
