#pragma once

#include "TrovaInterfacesGlobal.h"

#include <cstddef>

// Interface objects that the host frees while a script may still hold them,
// such as the objects of a vehicle that left the network. Before it frees
// them, the host hands their addresses (as the interface pointers it handed
// out) to retire(); the Python module listens and makes the Python objects
// of those addresses refuse further use, so that no script reaches freed
// memory and a new object at the same address gets a Python object of its
// own.
namespace InterfaceObjectRetirement {

using Listener = void (*)(void *const *objects, std::size_t count);

// Replaces the listener (nullptr: none). Returns once no call of the one
// before is in progress, so a listener may go away right after.
TROVAINTERFACES_EXPORT void setListener(Listener listener);

// Tells the listener, if there is one, and returns once it has done. The
// caller must hold no lock that the listener's side may wait for: the
// Python module takes the interpreter lock.
TROVAINTERFACES_EXPORT void retire(void *const *objects, std::size_t count);

} // namespace InterfaceObjectRetirement
