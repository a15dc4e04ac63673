import QtQuick 2.15
import "../components"
import "../theme"

// The canvas place of the workspace page. The road network is not drawn by
// QML: the native canvas host lies above the QML scene, and this item tells
// it which rectangle to cover.
Item {
    id: view

    property var canvasController
    property var workspaceController
    property var hostWindow
    // A modal dialog of the page covers the canvas: the native canvas, which
    // lies above every QML item, steps aside meanwhile.
    property bool nativeCanvasBlocked: false

    function syncNativeRect() {
        const origin = nativeRect.mapToItem(null, 0, 0)
        const shown = view.visible && !view.nativeCanvasBlocked && nativeRect.visible && nativeRect.width > 0
                      && nativeRect.height > 0
        trovaAutoUiBridge.updateNativeCanvasRect(origin.x, origin.y, nativeRect.width, nativeRect.height, shown)
    }

    Rectangle {
        anchors.fill: parent
        radius: AutoTheme.panelRadius
        color: AutoTheme.canvasBackground
        border.color: AutoTheme.panelBorderMuted
    }

    Rectangle {
        id: nativeRect

        anchors.fill: parent
        anchors.margins: 1
        color: AutoTheme.canvasBackground

        onXChanged: Qt.callLater(view.syncNativeRect)
        onYChanged: Qt.callLater(view.syncNativeRect)
        onWidthChanged: Qt.callLater(view.syncNativeRect)
        onHeightChanged: Qt.callLater(view.syncNativeRect)
        onVisibleChanged: Qt.callLater(view.syncNativeRect)

        Text {
            anchors.centerIn: parent
            visible: !view.canvasController || view.canvasController.canvasState === AutoStateWords.canvasDetached
            text: "正在迁移 Corvex 原生画布…"
            font.pixelSize: 12
            color: AutoTheme.secondaryText
        }
    }

    onVisibleChanged: Qt.callLater(view.syncNativeRect)
    onNativeCanvasBlockedChanged: Qt.callLater(view.syncNativeRect)
    Component.onCompleted: Qt.callLater(view.syncNativeRect)
    Component.onDestruction: trovaAutoUiBridge.updateNativeCanvasRect(0, 0, 0, 0, false)
}
