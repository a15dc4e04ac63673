#pragma once

#include <xcb/xcb.h>

namespace TrovaAutoXConnection {

// The workbench's own connection to the display it shows on, apart from
// Qt's, made on first use and closed when the process ends; null where it
// cannot be made.
xcb_connection_t *shared();

} // namespace TrovaAutoXConnection
