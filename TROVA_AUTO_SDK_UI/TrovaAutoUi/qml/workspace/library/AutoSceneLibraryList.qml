import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../components"
import "../../theme"

// The tree of folders and scenes as a list of rows (AutoSceneLibraryRow),
// a new scene's draft above it, and why it is empty.
ListView {
    id: list

    property Item library
    property real rememberedContentY: 0

    // The row of that key, when it is built.
    function itemAtKey(key) {
        for (var i = 0; i < contentItem.children.length; ++i) {
            var item = contentItem.children[i]
            if (item.key === key && item.nodeType !== undefined)
                return item
        }
        return null
    }

    // The row at the point of `item`, if any.
    function rowAt(item, x, y) {
        var point = item.mapToItem(contentItem, x, y)
        var row = contentItem.childAt(point.x, point.y)
        return row && row.nodeType !== undefined && row.rowData !== undefined ? row : null
    }

    // A folder closing near the end of the list: the rows above stay
    // where they are, and the list then scrolls back to its end.
    function collapseSmoothly(toggle) {
        rememberedContentY = contentY
        bottomMargin = Math.max(0, height - 38)
        toggle()
        forceLayout()
        contentY = rememberedContentY
        var end = Math.max(originY, originY + contentHeight - height)
        if (rememberedContentY > end) {
            scrollBack.to = end
            scrollBack.restart()
        } else {
            bottomMargin = 0
        }
    }

    objectName: "sceneLibraryList"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: library.rename.renamingSceneId === "" && library.drag.draggedSceneNodeId === ""
    model: library.controllerReady ? library.workspaceController.sceneModel : null

    header: Item {
        width: list.width
        height: list.library.newSceneDraftShown ? 34 : 0
        visible: list.library.newSceneDraftShown

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: AutoTheme.smallRadius
            color: AutoTheme.activeBlue
            border.width: 1
            border.color: AutoTheme.actionBlue
        }

        Text {
            objectName: "newSceneDraftName"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: draftStatus.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: {
                var controller = list.library.controllerReady ? list.library.workspaceController : null
                if (controller && controller.sceneDraftName !== "")
                    return controller.sceneDraftName
                return controller && controller.sceneDraftType === "continuous" ? "未命名连续场景" : "未命名片段式场景"
            }
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            font.bold: true
            color: AutoTheme.primaryText
            elide: Text.ElideRight
        }

        Text {
            id: draftStatus

            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: list.library.saveStatus.text
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: list.library.saveStatus.colour
        }
    }

    delegate: AutoSceneLibraryRow {
        width: list.width
        library: list.library
        key: model.id
        name: model.name
        nodeType: model.nodeType
        folderKey: model.folderId
        depth: model.depth
        expanded: model.expanded
        orderIndex: model.orderIndex
        deletable: model.deletable
        deleteBlockedReason: model.deleteBlockedReason
    }

    add: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160; easing.type: Easing.OutCubic }
    }
    remove: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 140 }
    }
    displaced: Transition {
        NumberAnimation { properties: "x,y"; duration: 160 }
    }

    ScrollBar.vertical: ScrollBar {}

    NumberAnimation {
        id: scrollBack

        target: list
        property: "contentY"
        duration: 160
        easing.type: Easing.OutCubic
        onFinished: list.bottomMargin = 0
    }

    // A press below the last row ends a rename.
    MouseArea {
        parent: list.contentItem
        z: -1
        y: list.originY
        width: list.width
        height: Math.max(list.contentHeight, list.height)
        onPressed: {
            mouse.accepted = list.library.rename.renamingSceneId !== ""
            list.library.rename.commitOrAbandonRename()
        }
    }

    Column {
        objectName: "sceneLibraryEmpty"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: list.count === 0 && !list.library.newSceneDraftShown
        spacing: 8

        AutoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: list.library.trimmedSearch === ""
            width: 28
            height: 28
            source: list.library.iconRoot + "scene.svg"
            color: AutoTheme.mutedText
        }

        Text {
            objectName: "sceneLibraryEmptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: list.library.trimmedSearch !== "" ? "未搜索到结果"
                : !list.library.hasProject ? "等待项目打开"
                : list.library.continuousShown ? "当前没有连续场景，可点击“新建”编排片段式场景"
                                               : "当前没有片段式场景，可点击“新建”创建"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.mutedText
            wrapMode: Text.Wrap
        }
    }
}
