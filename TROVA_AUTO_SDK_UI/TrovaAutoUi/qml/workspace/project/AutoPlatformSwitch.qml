import QtQuick 2.15
import "../../components"
import "../../theme"

// The title bar's switch between the simulator's window ("CORVEX") and the
// workbench ("TROVA DUDA").
Rectangle {
    id: platformSwitch

    property QtObject workspaceController

    width: 202
    height: 34
    radius: 17
    color: AutoTheme.panelGlassMuted
    border.width: 1
    border.color: AutoTheme.panelBorderSoft

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: [{ text: "CORVEX", value: AutoStateWords.corvexCompatActive },
                    { text: "TROVA DUDA", value: AutoStateWords.autoActive }]

            Rectangle {
                readonly property bool current: !!platformSwitch.workspaceController
                                                && platformSwitch.workspaceController.activePlatform === modelData.value

                objectName: "platformSwitch_" + modelData.value
                width: parent.width / 2
                height: parent.height
                radius: height / 2
                color: current ? AutoTheme.actionBlue : platformArea.containsMouse ? AutoTheme.hoverBlue
                                                                                   : "transparent"

                Text {
                    anchors.centerIn: parent
                    text: modelData.text
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    font.bold: parent.current
                    color: parent.current ? "#ffffff" : AutoTheme.secondaryText
                }

                MouseArea {
                    id: platformArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (platformSwitch.workspaceController)
                            platformSwitch.workspaceController.setActivePlatform(modelData.value)
                    }
                }
            }
        }
    }
}
