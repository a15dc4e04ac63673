#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QtGlobal>

// Callbacks of a plug-in that failed: a Python override that raised or
// answered a value of the wrong type (the Python module notes each one on
// the thread that called it). A host that handed a callback values to
// change compares the count before and after the call, and drops what a
// failed callback changed in part.
namespace OverrideFailures {

// How many callbacks failed on the calling thread so far.
TROVAINTERFACES_EXPORT quint64 count();
TROVAINTERFACES_EXPORT void note();

} // namespace OverrideFailures
