#pragma once

#include <QVariant>

// Drops a value on a pool thread, so that a large tree of maps and lists (an
// import's hundreds of thousands of objects) is freed there and not in the
// window's turn. Sharing stays sound: the counts are atomic, so a copy still
// held elsewhere keeps the value, and only its last holder frees it. The
// caller hands over its last reference (moved in), or the window's thread may
// still be the one that frees.
namespace TrovaAutoBackgroundRelease {

void release(QVariant value);

} // namespace TrovaAutoBackgroundRelease
