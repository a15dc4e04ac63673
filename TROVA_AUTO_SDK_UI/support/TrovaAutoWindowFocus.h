#pragma once

class QWindow;

// Gives the keyboard to a window of the workbench, now. On X11 Qt's own
// request carries the time of the last event Qt read, and the X server
// ignores a request older than its last change of the focus: when a window
// manager moved the focus for a click that Qt has not read yet, Qt's
// request is lost. This one asks the server with its current time.
namespace TrovaAutoWindowFocus {

void give(QWindow *window);
// Gives the keyboard to the window only while the X server has it at one
// of the window's ancestors, as after a window manager focused the
// top-level window: another application that took it meanwhile keeps it.
// False when nothing was given.
bool giveFromAncestor(QWindow *window);

} // namespace TrovaAutoWindowFocus
