import QtQuick 2.15
import "../theme"

// The minimise, maximise and close buttons of the frameless shell window.
Row {
    id: controls

    property QtObject hostWindow
    readonly property bool maximized: hostWindow !== null && hostWindow.visibility === AutoStateWords.windowMaximized

    Repeater {
        model: [
            { glyph: "−", action: "minimize" },
            { glyph: controls.maximized ? "❐" : "□", action: "maximize" },
            { glyph: "×", action: "close" }
        ]

        Rectangle {
            objectName: "windowButton_" + modelData.action
            width: 38
            height: 32
            color: buttonArea.containsMouse ? (modelData.action === "close" ? AutoTheme.dangerRed
                                                                            : AutoTheme.hoverBlue)
                                            : "transparent"

            Text {
                anchors.centerIn: parent
                text: modelData.glyph
                font.pixelSize: 16
                color: AutoTheme.primaryText
            }

            MouseArea {
                id: buttonArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    if (!controls.hostWindow)
                        return
                    if (modelData.action === "minimize")
                        controls.hostWindow.showMinimized()
                    else if (modelData.action === "close")
                        controls.hostWindow.close()
                    else if (controls.maximized)
                        controls.hostWindow.showNormal()
                    else
                        controls.hostWindow.showMaximized()
                }
            }
        }
    }
}
