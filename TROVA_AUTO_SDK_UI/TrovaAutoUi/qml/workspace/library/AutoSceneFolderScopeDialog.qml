import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// How much of a folder the delete mode removes: the folder alone (what it
// holds moves up to its parent) or the folder with its scenes. Host names
// are shown as plain text.
AutoDialog {
    id: dialog

    property string folderKey
    // The controller's summary of the folder's subtree.
    property var info: ({})
    // The scope the folder has already; "" for none.
    property string currentScope

    readonly property int sceneCount: Number(info.sceneCount) || 0
    readonly property int folderCount: info.folderCount === undefined ? 1 : Number(info.folderCount)
    readonly property int blockedSceneCount: Number(info.blockedSceneCount) || 0

    signal scopeChosen(string folderKey, string scope)

    function openFor(key, folderInfo, scope) {
        if (!folderInfo || folderInfo.valid !== true)
            return false
        folderKey = key
        info = folderInfo
        currentScope = scope || ""
        open()
        return true
    }

    function choose(scope) {
        scopeChosen(folderKey, scope)
        close()
    }

    title: "选择文件夹删除范围"
    modal: true
    resizable: false
    anchors.centerIn: parent
    width: Math.min(430, parent ? parent.width * 0.9 : 430)
    standardButtons: Dialog.NoButton

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 10

        Text {
            objectName: "scopeSummary"
            Layout.fillWidth: true
            text: "文件夹“" + (dialog.info.name || "") + "”的子树包含 " + dialog.sceneCount + " 个场景、"
                  + dialog.folderCount + " 个文件夹，请明确删除范围。"
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.secondaryText
            wrapMode: Text.Wrap
        }

        AutoActionButton {
            objectName: "scopeFolderOnlyButton"
            Layout.fillWidth: true
            text: "仅删除当前文件夹（直接子项提升到父级）"
            onClicked: dialog.choose("folderOnly")
        }

        AutoActionButton {
            objectName: "scopeWithScenesButton"
            Layout.fillWidth: true
            visible: dialog.sceneCount > 0
            enabled: dialog.blockedSceneCount === 0
            danger: true
            text: "删除文件夹及其中 " + dialog.sceneCount + " 个场景"
            onClicked: dialog.choose("withScenes")
        }

        Text {
            objectName: "scopeBlockedNote"
            Layout.fillWidth: true
            visible: dialog.blockedSceneCount > 0
            text: "其中有 " + dialog.blockedSceneCount + " 个场景被连续场景引用，不能选择“删除文件夹及内部场景”。"
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.dangerRed
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 4
            spacing: 8

            AutoActionButton {
                objectName: "scopeClearButton"
                Layout.preferredWidth: 88
                visible: dialog.currentScope !== ""
                text: "取消选择"
                onClicked: dialog.choose("")
            }

            AutoActionButton {
                Layout.preferredWidth: 88
                text: "返回"
                onClicked: dialog.close()
            }
        }
    }
}
