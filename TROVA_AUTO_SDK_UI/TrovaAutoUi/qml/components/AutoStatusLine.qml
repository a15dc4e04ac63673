import QtQuick 2.15
import "../theme"

// A dialog's line for why its last request was refused (or what it did),
// coloured by the message's level; empty and hidden while there is none.
Text {
    id: line

    property string level: "warning"

    // The workspace's last user message, as the request just left it.
    function showFrom(controller) {
        level = controller.lastUserMessageLevel
        text = controller.lastUserMessage
    }

    function clear() { text = "" }

    visible: text !== ""
    font.family: AutoTheme.fontFamily
    font.pixelSize: 12
    wrapMode: Text.Wrap
    color: level === "error" ? AutoTheme.dangerRed
         : level === "warning" ? AutoTheme.warningOrange : AutoTheme.successGreen
}
