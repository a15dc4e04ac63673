import QtQuick 2.15
import QtQuick.Window 2.15
import "../../components"
import "../../theme"

// One row of the scene library: a folder or a scene, indented by its depth
// with a guide line per ancestor. It answers clicks, double clicks and the
// inline rename, starts a drag of itself and shows where a dragged row would
// land. Every decision is the library's.
Item {
    id: row

    property Item library
    // The model's fields.
    property string key
    property string name
    property string nodeType
    property string folderKey
    property int depth: 0
    property bool expanded: false
    property int orderIndex: 0
    property bool deletable: true
    property string deleteBlockedReason

    readonly property bool isFolder: nodeType === "folder"
    readonly property var rowData: ({ key: key, name: name, nodeType: nodeType, folderKey: folderKey, depth: depth,
                                      order: orderIndex })
    readonly property bool selectionMode: library.selection.active
    readonly property bool selected: library.rowSelected(key, nodeType)
    readonly property bool checked: library.rowChecked(key, nodeType)
    readonly property bool renaming: library.rename.renamingSceneId === key
                                     && library.rename.renamingSceneNodeType === nodeType
    readonly property bool dragged: library.drag.draggedSceneNodeId === key && library.drag.draggedSceneNodeType === nodeType
    readonly property int indent: selectionMode ? 28 : 12
    readonly property int guideOrigin: selectionMode ? 48 : 14
    readonly property real contentStart: selectionMode ? 12 + 18 + 8 + Math.max(0, depth * 28 - 8)
                                                       : (isFolder ? 4 : 20) + depth * 12
    readonly property string rightText: {
        if (selectionMode)
            return library.selection.deleteMode && !isFolder && !deletable ? deleteBlockedReason : ""
        if (isFolder)
            return String(library.folderSceneCount(key))
        return key === library.workspaceController.selectedSceneId ? library.saveStatus.text : ""
    }

    // Where a row dragged over this one would land.
    property bool dropHovered: false
    property bool dropAfter: false
    property bool dropInto: false

    height: isFolder ? 38 : 34
    opacity: dragged ? 0.32 : 1

    Component.onDestruction: if (dragged) library.drag.clearSceneDragState()

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 2
        anchors.rightMargin: 2
        radius: AutoTheme.smallRadius
        color: row.selected || row.checked ? AutoTheme.activeBlue
             : (row.dropHovered && row.dropInto) ? AutoTheme.semanticBlueSoft
             : pointer.containsMouse ? AutoTheme.hoverBlue : "transparent"
        border.width: row.selected ? 1 : 0
        border.color: AutoTheme.actionBlue
    }

    Repeater {
        model: row.depth

        Rectangle {
            x: row.guideOrigin + index * row.indent
            width: 1
            height: row.height
            opacity: 0.62
            color: AutoTheme.panelBorderSoft
        }
    }

    Rectangle {
        objectName: "sceneRowCheck"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: row.selectionMode
        width: 18
        height: 18
        radius: 4
        color: row.checked ? AutoTheme.actionBlue : "transparent"
        border.width: 1
        border.color: row.checked ? AutoTheme.actionBlue : AutoTheme.panelBorderSoft
        opacity: row.selectionMode && !row.isFolder && library.selection.deleteMode && !row.deletable ? 0.4 : 1

        Text {
            anchors.centerIn: parent
            visible: row.checked
            text: "✓"
            font.pixelSize: 12
            font.bold: true
            color: "#ffffff"
        }
    }

    Row {
        id: content

        x: row.contentStart
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, row.width - x - rightLabel.width - 14)
        spacing: 6

        AutoExpandButton {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isFolder
            width: 18
            height: 18
            framed: false
            interactive: false
            expanded: row.expanded
        }

        AutoIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isFolder
            width: 16
            height: 16
            source: library.iconRoot + "folder.svg"
            color: AutoTheme.warningOrange
        }

        Text {
            objectName: "sceneRowName"
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.renaming
            width: content.width - (row.isFolder ? 18 + 16 + 2 * content.spacing : 0)
            text: row.name
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            font.bold: row.isFolder
            color: AutoTheme.primaryText
            elide: Text.ElideRight
        }

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: row.renaming
            width: content.width - (row.isFolder ? 18 + 16 + 2 * content.spacing : 0)
            height: 26

            sourceComponent: AutoTextField {
                id: renameField

                readonly property QtObject rename: row.library.rename

                objectName: "sceneRenameField"
                implicitHeight: 26
                maximumLength: 40
                text: rename.renamingSceneName
                onTextChanged: rename.renamingSceneName = text
                // A list refreshed while the user types makes the row anew:
                // its field goes on with the text typed so far.
                Component.onCompleted: Qt.callLater(function() {
                    forceActiveFocus()
                    if (text === rename.renamingSceneOriginalName)
                        selectAll()
                    else
                        cursorPosition = text.length
                })
                Keys.onReturnPressed: Qt.callLater(rename.commitInlineSceneNodeRename)
                Keys.onEnterPressed: Qt.callLater(rename.commitInlineSceneNodeRename)
                Keys.onEscapePressed: rename.clearInlineSceneNodeRename()
                // Leaving the field ends the rename. The window losing the
                // keys for a moment (a window manager focusing the shell)
                // does not, nor does the field going with its row.
                onActiveFocusChanged: {
                    if (activeFocus || (focus && Window.activeFocusItem === null))
                        return
                    var field = renameField
                    var rename = field.rename
                    Qt.callLater(function() {
                        if (field && field.visible && !field.activeFocus)
                            rename.commitOrAbandonRename()
                    })
                }
            }
        }
    }

    Text {
        id: rightLabel

        objectName: "sceneRowStatus"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width * 0.45)
        visible: text !== "" && !(row.dropHovered && row.dropInto)
        text: row.rightText
        textFormat: Text.PlainText
        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        color: row.selectionMode ? AutoTheme.dangerRed
             : row.isFolder ? AutoTheme.mutedText : library.saveStatus.colour
        elide: Text.ElideRight
    }

    Text {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: row.dropHovered && row.dropInto
        text: "移入此文件夹"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        font.bold: true
        color: AutoTheme.actionBlue
    }

    // The line of a drop before or after this row.
    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: row.contentStart
        anchors.right: parent.right
        y: row.dropAfter ? row.height - height : 0
        height: 2
        visible: row.dropHovered && !row.dropInto
        color: AutoTheme.actionBlue
    }

    MouseArea {
        id: pointer

        property point pressPoint
        property bool swallowed: false
        property bool dragging: false

        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.LeftButton

        onPressed: {
            swallowed = row.library.rename.pressWhileRenaming(row.key, row.nodeType)
            dragging = false
            pressPoint = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: {
            if (!pressed || swallowed)
                return
            if (!dragging) {
                if (Math.abs(mouse.y - pressPoint.y) < 5 && Math.abs(mouse.x - pressPoint.x) < 5)
                    return
                dragging = row.library.drag.beginSceneDrag(row.rowData, row, pressPoint)
            }
            if (dragging)
                row.library.drag.moveSceneDrag(row, mouse.x, mouse.y)
        }
        onReleased: if (dragging) row.library.drag.finishSceneDrag()
        onCanceled: if (dragging) row.library.drag.finishSceneDrag()
        onClicked: if (!swallowed && !dragging) row.library.clickRow(row.rowData, row.deletable)
        onDoubleClicked: if (!swallowed) row.library.doubleClickRow(row.rowData, row.deletable)
    }

    AutoToolTip {
        visible: pointer.containsMouse && row.selectionMode && rightLabel.visible
        preferredWidth: 360
        text: row.deleteBlockedReason
    }

    DropArea {
        anchors.fill: parent
        keys: ["trova-auto-scene-node"]
        enabled: row.library.drag.draggedSceneNodeId !== "" && !row.dragged
                 && (row.library.drag.draggedSceneNodeType === "scene" || row.isFolder)

        function follow(y) {
            row.dropHovered = true
            row.dropAfter = y > row.height / 2
            row.dropInto = row.isFolder && (row.library.drag.draggedSceneNodeType === "scene"
                                            || (y >= row.height * 0.28 && y <= row.height * 0.72))
        }

        onEntered: follow(drag.y)
        onPositionChanged: follow(drag.y)
        onExited: row.dropHovered = false
        onDropped: {
            row.library.drag.dropOnRow(row.rowData, row.dropAfter, row.dropInto)
            row.dropHovered = false
        }
    }
}
