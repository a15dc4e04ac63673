#pragma once

#include "TrovaInterfacesGlobal.h"

#include <cstddef>

// Which callbacks a plug-in object overrides, for a host that asks once and
// then calls only those: a callback of a Python plug-in costs a look-up in
// Python on every call, overridden or not. The Python module installs the
// probe that knows its objects; any other object counts as overriding every
// callback.
namespace PluginOverrides {

// Sets one flag per name and answers true for an object it knows (`object`
// at the address the plug-in handed over); false: it does not know it.
using Probe = bool (*)(const void *object, const char *const *names, std::size_t count, bool *overridden);

// Replaces the probe (nullptr: none).
TROVAINTERFACES_EXPORT void setProbe(Probe probe);

// One flag per name: whether `object` overrides that callback.
TROVAINTERFACES_EXPORT void ask(const void *object, const char *const *names, std::size_t count, bool *overridden);

} // namespace PluginOverrides
