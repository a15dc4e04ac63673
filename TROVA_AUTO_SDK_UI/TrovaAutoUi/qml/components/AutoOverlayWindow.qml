import QtQuick 2.15
import QtQuick.Window 2.15

// A frameless tool window that lies over the native canvas or the page and
// never takes the keys: the canvas's guide and message, a tool's menu, a
// tool tip. It is kept out of the window manager's hands, which would place
// it anew each time it shows (a message then lands beside the canvas, over
// the scene library's buttons) and frame it with a window of its own that
// catches the clicks a passive window lets through.
Window {
    // Clicks go through to what lies below.
    property bool passive: false

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus | Qt.BypassWindowManagerHint
           | (passive ? Qt.WindowTransparentForInput : 0)
    color: "transparent"
}
