#pragma once

// What the desktop's window manager does for the workbench's windows.
namespace TrovaAutoWindowManager {

// Whether the platform maximises a window and shows it full screen when
// asked: on X11 only a running window manager that offers those states
// does; elsewhere the platform itself.
bool setsWindowStates();

} // namespace TrovaAutoWindowManager
