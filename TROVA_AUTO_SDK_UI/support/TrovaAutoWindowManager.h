#pragma once

#include <QRect>

// What the desktop's window manager does for the workbench's windows.
namespace TrovaAutoWindowManager {

// Whether the platform maximises a window and shows it full screen when
// asked: on X11 only a running window manager that offers those states
// does; elsewhere the platform itself.
bool setsWindowStates();

// Where the X server has the top-level window now, in screen coordinates;
// empty where that cannot be asked.
QRect placeOnScreen(quintptr window);

} // namespace TrovaAutoWindowManager
