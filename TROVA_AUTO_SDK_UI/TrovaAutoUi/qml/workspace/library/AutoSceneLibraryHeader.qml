import QtQuick 2.15
import "../../components"
import "../../theme"

// The library's title with the switch between fragment and continuous
// scenes; while a row from a folder is dragged, the strip that takes it to
// the root.
Item {
    id: header

    property Item library

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: !rootDrop.enabled
        text: "场景列表"
        font.family: AutoTheme.fontFamily
        font.pixelSize: AutoTheme.panelTitleFontSize
        font.bold: true
        color: AutoTheme.primaryText
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: header.library.controllerReady
                 && header.library.workspaceController.continuousSceneFeatureEnabled && !rootDrop.enabled
        spacing: 0

        Repeater {
            model: [{ value: "fragment", text: "片段式" }, { value: "continuous", text: "连续式" }]

            Rectangle {
                readonly property bool current: header.library.controllerReady
                                                && header.library.workspaceController.sceneTypeFilter === modelData.value

                objectName: "sceneTypeSwitch_" + modelData.value
                width: 64
                height: 28
                radius: AutoTheme.smallRadius
                color: current ? AutoTheme.activeBlue : typeArea.containsMouse ? AutoTheme.hoverBlue
                                                                               : AutoTheme.panelGlassMuted
                border.width: 1
                border.color: current ? AutoTheme.actionBlue : AutoTheme.panelBorderSoft
                opacity: typeArea.enabled ? 1 : 0.38

                Text {
                    anchors.centerIn: parent
                    text: modelData.text
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    font.bold: parent.current
                    color: AutoTheme.primaryText
                }

                MouseArea {
                    id: typeArea

                    anchors.fill: parent
                    enabled: header.library.hasProject
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: header.library.switchSceneType(modelData.value)
                }
            }
        }
    }

    Rectangle {
        objectName: "sceneRootDropStrip"
        anchors.fill: parent
        visible: rootDrop.enabled
        radius: AutoTheme.smallRadius
        color: rootDrop.containsDrag ? AutoTheme.activeBlue : AutoTheme.semanticBlueSoft
        border.width: 1
        border.color: AutoTheme.actionBlue

        Text {
            anchors.centerIn: parent
            text: "拖到这里移到根目录"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: AutoTheme.primaryText
        }
    }

    DropArea {
        id: rootDrop

        anchors.fill: parent
        keys: ["trova-auto-scene-node"]
        enabled: header.library.drag.draggedSceneNodeId !== "" && header.library.drag.draggedSceneSourceFolderId !== ""
        onDropped: header.library.drag.moveDraggedSceneToRoot()
    }
}
