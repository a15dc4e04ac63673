#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QVariantList>

// Lets go of a long list a slice per turn of the window's event loop: an
// import's hundreds of thousands of route maps, replaced by an undo, took
// most of a second to free in the turn of the click that replaced them.
// Each turn frees for a few milliseconds, so the window answers meanwhile;
// the memory goes back within about as long as freeing it whole took. A
// list still shared elsewhere, or handed over off the window's thread or
// while no event loop turns there (a script, a test), is dropped at once.
namespace TrovaAutoSlicedRelease {

TROVAINTERFACES_EXPORT void release(QVariantList list);

} // namespace TrovaAutoSlicedRelease
